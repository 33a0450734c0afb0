#include <gtest/gtest.h>

#include <cmath>

#include "math/constants.h"
#include "math/elementwise.h"

namespace {

TEST(Elementwise, AbsWorksAtAnyDepth) {
  Nested x = Nested::list({Nested::of(-2), Nested::list({Nested::of(3), Nested::of(-0.5)}), Nested::list({})});
  Nested r = elementwiseAbs(x);
  ASSERT_TRUE(r.isList);
  ASSERT_EQ(r.items.size(), 3u);
  EXPECT_EQ(r.items[0].number, 2);
  EXPECT_EQ(r.items[1].items[0].number, 3);
  EXPECT_EQ(r.items[1].items[1].number, 0.5);
  EXPECT_TRUE(r.items[2].isList);
  EXPECT_TRUE(r.items[2].items.empty());
  EXPECT_EQ(elementwiseAbs(std::vector<double>{-1, 2, -0.0}), (std::vector<double>{1, 2, 0}));
  // -0.0 >= 0 holds, so it comes back unchanged; a NaN fails the test and is negated.
  EXPECT_TRUE(std::signbit(elementwiseAbs(-0.0)));
  EXPECT_FALSE(std::signbit(elementwiseAbs(-std::nan(""))));
}

TEST(Elementwise, ExpIsEToThePower) {
  setMathConstantE();
  EXPECT_EQ(E, 2.718281828459045);
  EXPECT_EQ(elementwiseExp(0.0), 1.0);
  Nested r = elementwiseExp(Nested::list({Nested::of(0), Nested::list({Nested::of(1)})}));
  EXPECT_EQ(r.items[0].number, 1.0);
  EXPECT_EQ(r.items[1].items[0].number, 2.718281828459045);
  // The power function with base E, not the library exponential.
  EXPECT_EQ(elementwiseExp(-0.0399182), std::pow(2.718281828459045, -0.0399182));
}

}  // namespace
