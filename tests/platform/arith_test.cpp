/*
 * Checks the guarded division, logarithm and power, which end with a fixed message on operands
 * outside their domain and otherwise return the ordinary result, and a table of comparisons that
 * treat NaN in their own way.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>

#include "platform/arith.h"
#include "platform/fatal.h"
#include "tests/support/fatal_capture.h"

namespace {

class Arith : public ::testing::Test {
 protected:
  // Throwing lets a test read the message and carry on; TearDown keeps this handler from
  // outlasting the test.
  void SetUp() override { setFatalHandler(throwFatalError); }
  void TearDown() override { setFatalHandler(nullptr); }
};

TEST_F(Arith, DomainErrorsEndWithTheProgramsMessages) {
  const std::string div0 = "attempt to divide by 0";
  const std::string log0 = "may only take log of a positive number";
  const std::string powNeg = "can't raise negative number to non-integer power";
  EXPECT_EQ(fatalMessageOf([] { checkedDiv(1, 0.0); }), div0);
  // A zero numerator is no exception, and -0.0 counts as zero.
  EXPECT_EQ(fatalMessageOf([] { checkedDiv(0, -0.0); }), div0);
  EXPECT_EQ(fatalMessageOf([] { checkedLog(0.0); }), log0);
  EXPECT_EQ(fatalMessageOf([] { checkedLog(-0.0); }), log0);
  EXPECT_EQ(fatalMessageOf([] { checkedLog(-5); }), log0);
  EXPECT_EQ(fatalMessageOf([] { checkedPow(-2, 1.6); }), powNeg);
}

TEST_F(Arith, OrdinaryValuesPassThrough) {
  EXPECT_EQ(checkedDiv(5, 3), 5.0 / 3.0);
  EXPECT_EQ(checkedLog(2.0), std::log(2.0));
  EXPECT_EQ(checkedPow(-2, 3.0), -8.0);  // a whole exponent is allowed
  EXPECT_EQ(checkedPow(0, 1.6), 0.0);
  // NaN is not refused, although nanLe(NaN, 0) is true; a domain check written with nanLe would
  // change this.
  EXPECT_TRUE(std::isnan(checkedLog(std::nan(""))));
}

TEST(NaNComparisons, EqualLessAndLessOrEqualHold) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  struct Row {
    double a, b;
    bool eq, ne, lt, le, gt, ge;
  };
  // With a NaN on either side, eq, lt and le are all true at once. In every row ne, gt and ge are
  // the exact opposites of eq, le and lt.
  const Row rows[] = {
      {nan, 1, true, false, true, true, false, false},
      {1, nan, true, false, true, true, false, false},
      {nan, nan, true, false, true, true, false, false},
      {1, 2, false, true, true, true, false, false},
      {2, 1, false, true, false, false, true, true},
      {2, 2, true, false, false, true, false, true},
  };
  for (const Row& r : rows) {
    EXPECT_EQ(nanEq(r.a, r.b), r.eq);
    EXPECT_EQ(nanNe(r.a, r.b), r.ne);
    EXPECT_EQ(nanLt(r.a, r.b), r.lt);
    EXPECT_EQ(nanLe(r.a, r.b), r.le);
    EXPECT_EQ(nanGt(r.a, r.b), r.gt);
    EXPECT_EQ(nanGe(r.a, r.b), r.ge);
  }
}

}  // namespace
