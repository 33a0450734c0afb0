// dGf0atTK, the Gibbs energy of formation at a temperature, on the real
// property table: stored values, worked values, bits and refusals.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "equilibrium/equilibrium.h"
#include "platform/fatal.h"
#include "propdata/propdata.h"
#include "tests/support/fatal_capture.h"

namespace {

std::string fixed2(double x) {
  char buf[64];
  std::snprintf(buf, sizeof buf, "%.2f", x);
  return buf;
}

// The comparison has no tolerance, so at 298.15 K the temperature terms must leave the stored
// value unchanged to the last bit.
TEST(GibbsOfFormation, EveryRowGivesItsStoredValueAtTheReferenceTemperature) {
  for (int icomp = 1; icomp <= compoundCount; ++icomp)
    EXPECT_EQ(dGf0atTK(icomp, 298.15), propertyRow(icomp).idealGasProps.DELGF) << icomp;
  // The loop compares the function with the table itself; these two literals also catch a changed
  // table value.
  EXPECT_EQ(dGf0atTK(116, 298.15), -50870);
  EXPECT_EQ(dGf0atTK(77, 298.15), -228800);
}

TEST(GibbsOfFormation, WorkedValues) {
  struct Case {
    double icomp, TK;
    const char* expected;
  } cases[] = {
      {116, 500, "-36811.88"},  {116, 1000, "-17630.41"}, {116, 1500, "-16562.27"},
      {77, 1000, "-215696.35"}, {97, 1000, "-215696.57"}, {99, 1000, "-418605.62"},
      {75, 1000, "-14854.43"},  {4, 1000, "-10572.82"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(fixed2(dGf0atTK(c.icomp, c.TK)), c.expected) << c.icomp << " at " << c.TK;
}

// Reference values worked out independently in double precision, operation
// by operation in the order of the formula. Row 600 at 300.87 K tells the
// power function's cube of a fractional TK from the product TK*TK*TK, which
// would give -4.00796634975643.
TEST(GibbsOfFormation, EveryBitFollowsTheOrderOfOperations) {
  struct Case {
    double icomp, TK, expected;
  } cases[] = {
      {116, 1000, -17630.40531485175},     {116, 1000.5, -17620.947130114575},
      {116, 373.15, -45147.41340116101},   {99, 1234.56, -433679.8966736592},
      {1, 2000, -789673.0492885383},       {622, 700.25, -205346.0565883504},
      {600, 300.87, -4.007966349756373},
  };
  // EXPECT_EQ compares doubles exactly, so even a regrouped sum that is equal on paper can fail
  // here.
  for (const Case& c : cases) EXPECT_EQ(dGf0atTK(c.icomp, c.TK), c.expected) << c.icomp << " at " << c.TK;
}

// Missing data is no fatal error, yet the temperature is still checked: the same row at 0 K fails
// in FatalErrors.
TEST(GibbsOfFormation, ARowWithoutDataGivesZero) {
  EXPECT_EQ(dGf0atTK(121, 300), 0);
  EXPECT_EQ(dGf0atTK(121, 2000), 0);
}

// Rounding would pick row 117 for 116.9.
TEST(GibbsOfFormation, AFractionalCompoundNumberIsTruncated) {
  EXPECT_EQ(dGf0atTK(116.9, 1000), dGf0atTK(116, 1000));
  EXPECT_EQ(dGf0atTK(116.9, 298.15), -50870);
}

TEST(GibbsOfFormation, FatalErrors) {
  struct Case {
    double icomp, TK;
    const char* message;
  } cases[] = {
      {116, 0, "may only take log of a positive number"},
      {116, -5, "may only take log of a positive number"},
      {121, 0, "may only take log of a positive number"},
      {0, 1000, "compound number 0 is outside the property table (1 to 622)"},
      {623, 1000, "compound number 623 is outside the property table (1 to 622)"},
      {700.5, 1000, "compound number 700 is outside the property table (1 to 622)"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(fatalMessageOf([&] { dGf0atTK(c.icomp, c.TK); }), c.message) << c.icomp << " at " << c.TK;
}

}  // namespace
