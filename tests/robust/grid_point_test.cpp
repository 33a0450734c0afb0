// solveGridPoint on the points of the main calculation where the damped
// Newton iteration ends without converging, or would end the program, and
// on points where it converges, whose results must stay as they are.
#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <string>
#include <vector>

#include "platform/fatal.h"
#include "problems.h"
#include "tests/support/fatal_capture.h"
#include "tests/support/same_bits.h"

namespace {

constexpr double tol = 1e-08;

// ln Q - ln K of a reaction sum_i nu_i X_i = 0 at the result: ln K from the
// Gibbs energies of formation, ln Q from the fugacities y_i Phiv_i P.
double reactionGap(const GridProblem& p, const Vector& result, const std::vector<double>& nu) {
  Vector y = moleFractions(p, result);
  double lnK = 0, lnQ = 0;
  for (int i = 0; i < p.nc; ++i) {
    lnK -= nu[i] * p.dGf0[i] / (Rgas * p.T);
    lnQ += nu[i] * (std::log(y[i]) + p.lnPhiv[i] + std::log(p.P));
  }
  return lnQ - lnK;
}

// The reaction stands at its equilibrium constant as closely as the
// point's error allows: ln Q - ln K is sum_i nu_i f_i over the species
// residuals, each at most (nc + ne) err.
void expectReaction(const GridProblem& p, const Vector& r, const std::vector<double>& nu) {
  double bound = 1e-12;
  for (double v : nu) bound += std::fabs(v) * (p.nc + p.ne) * errOf(p, r);
  EXPECT_NEAR(reactionGap(p, r, nu), 0, bound) << where(p);
}

// Every check a converged point must pass: the error it reports is gibbsF's
// mean absolute residual at its amounts and multipliers, within tol, and
// the element balances hold.
void expectConverged(const GridProblem& p, const Vector& r) {
  ASSERT_EQ(r.size(), static_cast<size_t>(p.nc + p.ne + 2)) << where(p);
  EXPECT_LE(errOf(p, r), tol) << where(p);
  EXPECT_LE(residualAt(p, r), tol) << where(p);
  EXPECT_EQ(residualAt(p, r), errOf(p, r)) << where(p);
  EXPECT_LE(worstBalance(p, r), 1e-10) << where(p);
  for (int i = 0; i < p.nc; ++i) EXPECT_GT(r[i], 0) << where(p) << " species " << i + 1;
}

TEST(NonConvergingPoints, MethaneAndSteamAt500KAnd10BarIsTheEquilibrium) {
  GridProblem p = tableProblem(methaneSteam, methaneSteamFeed, 500, 10);

  // The damped Newton iteration alone stops at its limit, far from it.
  Vector prescribed = solvePrescribed(p);
  EXPECT_EQ(iterOf(p, prescribed), 1000);
  EXPECT_GT(errOf(p, prescribed), 0.09);

  Vector r = solvePoint(p);
  expectConverged(p, r);
  EXPECT_GT(iterOf(p, r), 1000);
  EXPECT_LT(iterOf(p, r), 1030);

  Vector y = moleFractions(p, r);
  const Vector expected = {0.3959, 0.5928, 2.76e-7, 0.00225, 0.0090};
  for (int i = 0; i < p.nc; ++i) EXPECT_NEAR(y[i] / expected[i], 1, 1e-3) << "species " << i + 1;

  // Steam reforming CH4 + H2O = CO + 3 H2 and the shift CO + H2O = CO2 + H2
  // stand at their equilibrium constants.
  expectReaction(p, r, {-1, -1, 1, 0, 3});
  expectReaction(p, r, {0, -1, -1, 1, 1});
}

TEST(NonConvergingPoints, MethaneAndSteamAt500KFrom2To20Bar) {
  for (Model model : {Model::idealGas, Model::correspondingStates}) {
    int finished = 0;
    for (double Pbar = 2; Pbar <= 20; Pbar += 1) {
      GridProblem p = tableProblem(methaneSteam, methaneSteamFeed, 500, Pbar, model);
      Vector r = solvePoint(p);
      expectConverged(p, r);
      expectReaction(p, r, {-1, -1, 1, 0, 3});
      expectReaction(p, r, {0, -1, -1, 1, 1});
      if (iterOf(p, r) > 1000) ++finished;
    }
    EXPECT_GE(finished, 10);
  }
}

TEST(NonConvergingPoints, EighteenSpeciesOf_C_H_N_O_OnA1To20Bar500To1200KGrid) {
  for (Model model : {Model::idealGas, Model::correspondingStates}) {
    for (double Pbar = 1; Pbar <= 20; Pbar += 4.75) {
      for (double T = 500; T <= 1200; T += 100) {
        GridProblem p = tableProblem(eighteenSpecies, eighteenSpeciesFeed, T, Pbar, model);
        Vector r = solvePoint(p);
        expectConverged(p, r);
        EXPECT_GT(iterOf(p, r), 1000) << where(p);
        // Methane and steam to CO and hydrogen; ammonia from N2 and H2.
        std::vector<double> reforming(18, 0.0), ammonia(18, 0.0);
        reforming[0] = -1, reforming[10] = -1, reforming[11] = 1, reforming[9] = 3;
        ammonia[14] = -1, ammonia[9] = -3, ammonia[15] = 2;
        expectReaction(p, r, reforming);
        expectReaction(p, r, ammonia);
      }
    }
  }
}

TEST(NonConvergingPoints, AirAt1500And2500KAnd1Bar) {
  for (Model model : {Model::idealGas, Model::correspondingStates}) {
    for (double T : {1500.0, 2500.0}) {
      GridProblem p = tableProblem(air, airFeed, T, 1, model);
      EXPECT_GT(errOf(p, solvePrescribed(p)), tol) << where(p);
      Vector r = solvePoint(p);
      expectConverged(p, r);
      EXPECT_GT(iterOf(p, r), 1000) << where(p);
      // N2 + O2 = 2 NO, 2 NO + O2 = 2 NO2, 2 N2 + O2 = 2 N2O.
      expectReaction(p, r, {-1, -1, 2, 0, 0});
      expectReaction(p, r, {0, -1, -2, 2, 0});
      expectReaction(p, r, {-2, -1, 0, 0, 2});
    }
  }
  // Nitric oxide at 2500 K, about 2.8 %.
  GridProblem p = tableProblem(air, airFeed, 2500, 1);
  EXPECT_NEAR(moleFractions(p, solvePoint(p))[2], 0.0281, 0.0001);
}

// Where the damped Newton iteration converges, its result is the point's,
// to the last bit.
TEST(ConvergedPoints, KeepEveryBitOfTheirResult) {
  struct Case {
    std::vector<int> icomp;
    Vector feed;
    double T, Pbar;
    int ne;  // 0: every element present
  };
  const std::vector<Case> cases = {
      {methaneSteam, methaneSteamFeed, 1000, 1, 0},
      {methaneSteam, methaneSteamFeed, 800, 10, 0},
      {methaneSteam, methaneSteamFeed, 500, 1, 0},
      {air, airFeed, 1400, 1, 0},
      {{97, 99}, {1, 1}, 800, 1, 0},
      {{531, 532, 533}, {1, 0, 0}, 600, 1, 1},  // isomers: the first balance only
  };
  for (const Case& c : cases) {
    for (Model model : {Model::idealGas, Model::correspondingStates}) {
      GridProblem p = tableProblem(c.icomp, c.feed, c.T, c.Pbar, model);
      if (c.ne > 0) p.ne = c.ne;
      Vector prescribed = solvePrescribed(p);
      ASSERT_LE(errOf(p, prescribed), tol) << where(p);
      EXPECT_TRUE(sameBits(solvePoint(p), prescribed)) << where(p);
    }
  }
}

// Nitrogen dioxide fed alone, with nitric oxide but no oxygen among the
// species: the balances leave no room for NO, and the damped Newton
// iteration drives it below 7e-21 gmol, where the Jacobian's restore gives
// exactly 0 and the next residual would end the program.
TEST(TraceAmounts, AnAmountLostInTheJacobianNoLongerEndsTheProgram) {
  for (double T : {300.0, 400.0, 500.0}) {
    GridProblem p = tableProblem({55, 54}, {5, 0}, T, 13);
    if (T == 300.0) {
      EXPECT_EQ(fatalMessageOf([&] { solvePrescribed(p); }), "may only take log of a positive number")
          << "the damped Newton iteration alone must end the program";
      MinimizeOutcome guarded = gibbsMinimizeGuarded(p.T, p.P, p.nc, p.ne, p.dGf0, p.aik, p.Ae,
                                                     Vector(p.nc, 0.01), p.lnPhiv, tol, 1000);
      EXPECT_TRUE(guarded.stopped);
      EXPECT_LT(guarded.result[1], 7e-21);
    }
    Vector r = solvePoint(p);
    expectConverged(p, r);
    EXPECT_NEAR(r[0], 5, 1e-12) << where(p);
    EXPECT_LT(r[1], 1e-12) << where(p);
  }
}

// Hydrogen and steam at 100 K: oxygen's equilibrium amount is near 1e-247
// gmol, still a normal double, so gibbsF itself confirms the point.
TEST(TraceAmounts, SpeciesFarBelow1e200GmolAreSolvedInLogarithms) {
  GridProblem p = tableProblem({75, 59, 77}, {1, 0, 1}, 100, 1);
  Vector r = solvePoint(p);
  expectConverged(p, r);
  EXPECT_LT(r[1], 1e-200);
  EXPECT_GE(r[1], DBL_MIN);
  EXPECT_NEAR(r[0], 1, 1e-12);
  EXPECT_NEAR(r[2], 1, 1e-12);
  expectReaction(p, r, {-2, -1, 2});
}

// At 40 K oxygen's amount lies far below the smallest double: it is
// reported as the smallest positive double, and its equation is held by
// the logarithm the solve works with.
TEST(TraceAmounts, AnAmountBelowTheDoubleRangeIsReportedAsTheSmallestPositiveDouble) {
  GridProblem p = tableProblem({75, 59, 77}, {1, 0, 1}, 40, 1);
  Vector r = solvePoint(p);
  ASSERT_EQ(r.size(), 7u);
  EXPECT_LE(errOf(p, r), tol);
  EXPECT_EQ(r[1], DBL_TRUE_MIN);
  EXPECT_NEAR(r[0], 1, 1e-12);
  EXPECT_NEAR(r[2], 1, 1e-12);
  for (double v : r) EXPECT_TRUE(std::isfinite(v));
  // Oxygen's equation from the multipliers: ln n = ln ntot - g - 2 Lambda_O,
  // far below ln of the smallest double.
  const double g = p.dGf0[1] / Rgas / p.T + std::log(p.P);
  EXPECT_LT(std::log(r[0] + r[2]) - g - 2 * r[3 + 1], std::log(DBL_TRUE_MIN) - 100);
}

// A temperature or a pressure of 0 or below, or a starting amount of 0, still
// ends the program before the first iteration, with the solver's message.
TEST(BeforeTheFirstIteration, BadInputsStillEndTheProgram) {
  struct Case {
    double T, P, start;
    const char* message;
  };
  const std::vector<Case> cases = {
      {0, 1, 0.01, "attempt to divide by 0"},
      {500, 0, 0.01, "may only take log of a positive number"},
      {500, -1, 0.01, "may only take log of a positive number"},
      {500, 1, 0, "may only take log of a positive number"},
  };
  GridProblem p = tableProblem(methaneSteam, methaneSteamFeed, 500, 10);
  for (const Case& c : cases) {
    EXPECT_EQ(fatalMessageOf([&] {
                solveGridPoint(c.T, c.P, p.nc, p.ne, p.dGf0, p.aik, p.Ae, Vector(p.nc, c.start),
                               p.lnPhiv, tol, 1000);
              }),
              c.message)
        << "T=" << c.T << " P=" << c.P;
  }
}

// Problems without a minimum to find: the damped Newton iteration's result
// is reported as it stands.
TEST(NoMinimum, ThePrescribedResultStands) {
  GridProblem p = tableProblem(methaneSteam, methaneSteamFeed, 500, 10);
  // A negative element total (a negative feed).
  GridProblem negative = p;
  negative.Ae[0] = -1;
  // A fugacity coefficient that is not a number: the residual is NaN.
  GridProblem nan = p;
  nan.lnPhiv[2] = NAN;
  for (const GridProblem& q : {negative, nan}) {
    MinimizeOutcome guarded = gibbsMinimizeGuarded(q.T, q.P, q.nc, q.ne, q.dGf0, q.aik, q.Ae,
                                                   Vector(q.nc, 0.01), q.lnPhiv, tol, 1000);
    EXPECT_TRUE(sameBits(solvePoint(q), guarded.result));
  }
  EXPECT_TRUE(std::isnan(errOf(nan, solvePoint(nan))));
}

// Element balances that depend on each other (CO, H2 and methanol hold as
// many C as O atoms) make the Jacobian singular: the damped Newton iteration
// meets a zero pivot and stops; the point is solved with the O balance left
// to follow from the C balance, its multiplier reported as 0.
TEST(DependentBalances, AZeroPivotHandsThePointOver) {
  GridProblem p = tableProblem({97, 75, 117}, {1.5, 2.75, 0.25}, 500, 50);
  ASSERT_EQ(p.ne, 3);
  MinimizeOutcome guarded = gibbsMinimizeGuarded(p.T, p.P, p.nc, p.ne, p.dGf0, p.aik, p.Ae,
                                                 Vector(p.nc, 0.01), p.lnPhiv, tol, 1000);
  EXPECT_TRUE(guarded.stopped);
  Vector r = solvePoint(p);
  expectConverged(p, r);
  EXPECT_EQ(multipliers(p, r)[2], 0);
  // CO + 2 H2 = CH3OH.
  expectReaction(p, r, {-1, -2, 1});
}

}  // namespace
