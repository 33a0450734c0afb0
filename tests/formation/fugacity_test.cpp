// lnPhivAtTP, the fugacity coefficient of the corresponding-states model:
// worked cases, bits, edge temperatures and pressures, refusals.
#include <gtest/gtest.h>

#include <string>

#include "equilibrium/equilibrium.h"
#include "math/elementwise.h"
#include "platform/fatal.h"
#include "platform/format.h"
#include "tests/support/fatal_capture.h"

namespace {

// Six significant digits, so the worked cases compare as printed text: 1000 / 190.6 = 5.246589...
// becomes "5.24659".
std::string g(double x) { return formatText("%g", {x}); }

TEST(FugacityCoefficient, WorkedCases) {
  struct Case {
    const char* what;
    double T, P, Tc, Pc, Omega;
    const char *Tr, *Pr, *B0, *B1, *lnPhiv;
  } cases[] = {
      {"methane", 1000, 1, 190.6, 45.4, 0.007, "5.24659", "0.0220264", "0.0532485", "0.138837", "0.00022763"},
      {"water", 500, 10, 647.3, 221.2, 0.344, "0.772439", "0.045208", "-0.554866", "-0.369742", "-0.0399182"},
      {"hydrogen", 1000, 1, 33.2, 12.8, 0, "30.1205", "0.078125", "0.0811839", "0.139", "0.000210571"},
  };
  for (const Case& c : cases) {
    // The five results build on one another. For methane Tr = 1000 / 190.6 and Pr = 1 / 45.4 =
    // 0.0220264, and lnPhiv = (Pr / Tr) * (B0 + Omega * B1) = 0.00419824 * (0.0532485 + 0.007 *
    // 0.138837) = 0.00022763.
    LnPhivResult r = lnPhivAtTP(c.T, c.P, c.Tc, c.Pc, c.Omega);
    EXPECT_EQ(g(r.Tr), c.Tr) << c.what;
    EXPECT_EQ(g(r.Pr), c.Pr) << c.what;
    EXPECT_EQ(g(r.B0), c.B0) << c.what;
    EXPECT_EQ(g(r.B1), c.B1) << c.what;
    EXPECT_EQ(g(r.lnPhiv), c.lnPhiv) << c.what;
  }
  // The coefficient itself is the exponential of lnPhiv: exp(-0.0399182) for the water case.
  EXPECT_EQ(g(elementwiseExp(lnPhivAtTP(500, 10, 647.3, 221.2, 0.344).lnPhiv)), "0.960868");
}

// The same cases to the last bit, from an independent double-precision
// evaluation in the order of the steps.
TEST(FugacityCoefficient, EveryBitFollowsTheOrderOfOperations) {
  struct Case {
    double T, P, Tc, Pc, Omega;
    LnPhivResult expected;
  } cases[] = {
      {1000, 1, 190.6, 45.4, 0.007,
       {5.246589716684156, 0.022026431718061675, 0.05324848504308109, 0.13883705365950444,
        0.00022762990410140458}},
      {500, 10, 647.3, 221.2, 0.344,
       {0.7724393635099646, 0.045207956600361664, -0.554865943552493, -0.36974245122329763,
        -0.039918238749218966}},
      {1000, 1, 33.2, 12.8, 0,
       {30.12048192771084, 0.078125, 0.0811839266521649, 0.13899989424317638, 0.0002105708097540527}},
  };
  for (const Case& c : cases) {
    // EXPECT_EQ compares doubles exactly, so regrouping a product or a sum in lnPhivAtTP can fail
    // here while the six-digit cases still pass.
    LnPhivResult r = lnPhivAtTP(c.T, c.P, c.Tc, c.Pc, c.Omega);
    EXPECT_EQ(r.Tr, c.expected.Tr);
    EXPECT_EQ(r.Pr, c.expected.Pr);
    EXPECT_EQ(r.B0, c.expected.B0);
    EXPECT_EQ(r.B1, c.expected.B1);
    EXPECT_EQ(r.lnPhiv, c.expected.lnPhiv);
  }
}

// An Omega of 0 makes the B1 term exactly 0, so the equality holds to the last bit provided Pr /
// Tr is formed before the product with B0.
TEST(FugacityCoefficient, HydrogenWithoutAcentricFactorUsesB0Alone) {
  LnPhivResult r = lnPhivAtTP(1000, 1, 33.2, 12.8, 0);
  EXPECT_EQ(r.lnPhiv, (r.Pr / r.Tr) * r.B0);
}

// Tr is exactly 1 here, and so is every power of it, which leaves B0 and B1 as plain differences.
// They are compared as subtractions because a rounded difference need not equal the literal
// -0.339; that decimal is checked through g.
TEST(FugacityCoefficient, AtTheCriticalTemperature) {
  LnPhivResult r = lnPhivAtTP(647.3, 10, 647.3, 221.2, 0.344);
  EXPECT_EQ(r.Tr, 1.0);
  EXPECT_EQ(r.B0, 0.083 - 0.422);
  EXPECT_EQ(r.B1, 0.139 - 0.172);
  EXPECT_EQ(g(r.B0), "-0.339");
  EXPECT_EQ(g(r.B1), "-0.033");
  EXPECT_EQ(r.lnPhiv, r.Pr * (r.B0 + 0.344 * r.B1));
}

// Pr is a factor of the whole result. The bracket is negative at 500 K, so the product may be -0,
// which still compares equal to 0.
TEST(FugacityCoefficient, ZeroPressureGivesZero) {
  LnPhivResult r = lnPhivAtTP(500, 0, 647.3, 221.2, 0.344);
  EXPECT_EQ(r.Pr, 0);
  EXPECT_EQ(r.lnPhiv, 0);
}

// A negative Pc changes only the sign of Pr, and with it the sign of lnPhiv. An Omega of -1 turns
// the sum B0 + Omega * B1 into B0 - B1.
TEST(FugacityCoefficient, MarkersAreUsedAsNumbers) {
  LnPhivResult positive = lnPhivAtTP(500, 10, 647.3, 221.2, 0.344);
  LnPhivResult negative = lnPhivAtTP(500, 10, 647.3, -221.2, 0.344);
  EXPECT_EQ(negative.lnPhiv, -positive.lnPhiv);
  LnPhivResult noOmega = lnPhivAtTP(500, 10, 647.3, 221.2, -1);
  EXPECT_EQ(noOmega.lnPhiv, (noOmega.Pr / noOmega.Tr) * (noOmega.B0 - noOmega.B1));
}

// Tc -1 with Pc 0 fixes the order: the division by Pc fails before the negative Tr reaches the
// power. A T of 0 gives a Tr of 0, or -0 with Tc -1, which is not refused as negative and ends in
// the division message.
TEST(FugacityCoefficient, FatalErrorsInTheOrderOfTheSteps) {
  struct Case {
    double T, P, Tc, Pc;
    const char* message;
  } cases[] = {
      {500, 10, 0, 221.2, "attempt to divide by 0"},
      {500, 10, -0.0, 221.2, "attempt to divide by 0"},
      {500, 10, 0, 0, "attempt to divide by 0"},
      {500, 10, 647.3, 0, "attempt to divide by 0"},
      {500, 10, -1, 221.2, "can't raise negative number to non-integer power"},
      {500, 10, -1, 0, "attempt to divide by 0"},
      {-500, 10, 647.3, 221.2, "can't raise negative number to non-integer power"},
      {0, 10, 647.3, 221.2, "attempt to divide by 0"},
      {0, 10, -1, 221.2, "attempt to divide by 0"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(fatalMessageOf([&] { lnPhivAtTP(c.T, c.P, c.Tc, c.Pc, 0.344); }), c.message)
        << "T " << c.T << " Tc " << c.Tc << " Pc " << c.Pc;
  }
}

}  // namespace
