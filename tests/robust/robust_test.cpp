// gibbsMinimizeRobust on its own: agreement with converged damped Newton
// solves, independence of the start, and the degenerate problems.
#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <string>
#include <vector>

#include "platform/format.h"
#include "problems.h"

namespace {

constexpr double tol = 1e-08;

RobustOutcome robust(const GridProblem& p, const Vector& LambdaStart, int maxiter = 200) {
  return gibbsMinimizeRobust(p.T, p.P, p.nc, p.ne, p.dGf0, p.aik, p.Ae, p.lnPhiv, LambdaStart, tol,
                             maxiter);
}

RobustOutcome robust(const GridProblem& p) { return robust(p, Vector(p.ne, 0.0)); }

void expectSolved(const GridProblem& p, const RobustOutcome& o) {
  ASSERT_EQ(o.result.size(), static_cast<size_t>(p.nc + p.ne + 2)) << where(p);
  EXPECT_TRUE(o.converged) << where(p);
  EXPECT_LE(errOf(p, o.result), tol) << where(p);
  EXPECT_LE(worstBalance(p, o.result), 1e-10) << where(p);
}

// A problem of the main calculation: components, feed, T in K, P in bar.
struct Case {
  std::vector<int> icomp;
  Vector feed;
  double T, Pbar;
};

// Where the damped Newton iteration converges, both solve the same
// equations: the amounts agree to the accuracy tol allows, the multipliers
// too, and both residuals are gibbsF's.
TEST(RobustSolve, AgreesWithConvergedDampedNewtonSolves) {
  const std::vector<Case> cases = {
      {methaneSteam, methaneSteamFeed, 1000, 1},
      {methaneSteam, methaneSteamFeed, 800, 10},
      {methaneSteam, methaneSteamFeed, 500, 1},
      {air, airFeed, 1400, 1},
      {{97, 99}, {1, 1}, 800, 1},
      {{97, 75, 117}, {1.5, 2.75, 0.25}, 600, 100},  // the dependent O balance dropped below
  };
  for (const Case& c : cases) {
    for (Model model : {Model::idealGas, Model::correspondingStates}) {
      GridProblem p = tableProblem(c.icomp, c.feed, c.T, c.Pbar, model);
      if (c.icomp.size() == 3) p.ne = 2;  // C and H
      Vector prescribed = solvePrescribed(p);
      ASSERT_LE(errOf(p, prescribed), tol) << where(p);
      RobustOutcome o = robust(p);
      expectSolved(p, o);
      EXPECT_EQ(residualAt(p, o.result), errOf(p, o.result)) << where(p);
      for (int i = 0; i < p.nc; ++i)
        EXPECT_NEAR(o.result[i], prescribed[i], 1e-6 * prescribed[i] + 1e-9)
            << where(p) << " species " << i + 1;
      for (int k = 0; k < p.ne; ++k)
        EXPECT_NEAR(o.result[p.nc + k], prescribed[p.nc + k], 1e-5)
            << where(p) << " element " << k + 1;
    }
  }
}

// From zero multipliers, from those the damped Newton iteration reached,
// from absurd or missing ones: the same point.
TEST(RobustSolve, TheStartDoesNotMatter) {
  GridProblem p = tableProblem(eighteenSpecies, eighteenSpeciesFeed, 700, 10);
  Vector reached = multipliers(p, solvePrescribed(p));
  RobustOutcome fromZero = robust(p);
  expectSolved(p, fromZero);
  const std::vector<Vector> starts = {reached, Vector(p.ne, 1e6), Vector(p.ne, -300),
                                      Vector(p.ne, NAN), Vector{}};
  for (const Vector& start : starts) {
    RobustOutcome o = robust(p, start);
    expectSolved(p, o);
    for (int i = 0; i < p.nc; ++i)
      EXPECT_NEAR(std::log(o.result[i]), std::log(fromZero.result[i]), 1e-7) << "species " << i + 1;
  }
}

// No nitrogen in the feed, but nitrogen and ammonia among the species: they
// cannot form. They are reported at amounts that count in no balance, the
// rest as without them, and the N multiplier makes their equations hold.
TEST(RobustSolve, SpeciesOfAnElementMissingFromTheFeed) {
  GridProblem with = tableProblem({116, 77, 97, 99, 75, 56, 80}, {2, 3, 0, 0, 0, 0, 0}, 700, 5);
  GridProblem without = tableProblem(methaneSteam, methaneSteamFeed, 700, 5);
  ASSERT_EQ(with.ne, 4);
  ASSERT_EQ(with.Ae[2], 0);  // N
  RobustOutcome o = robust(with);
  expectSolved(with, o);
  EXPECT_EQ(residualAt(with, o.result), errOf(with, o.result));
  RobustOutcome ref = robust(without);
  for (int i = 0; i < 5; ++i)
    EXPECT_NEAR(o.result[i] / ref.result[i], 1, 1e-12) << "species " << i + 1;
  // The N multiplier brings the first of them down to 1e-300 gmol; the
  // other stays between that and 1e-100.
  EXPECT_NEAR(o.result[5] / 1e-300, 1, 1e-12);
  EXPECT_GE(o.result[6], 1e-300);
  EXPECT_LE(o.result[6], 1e-100);
  EXPECT_TRUE(std::isfinite(o.result[with.nc + 2]));
  EXPECT_GE(o.result[with.nc + 2], 0);
}

// A species without atoms is bound by no balance: its mole fraction is
// exp(-g). If that is 1 or more, nothing bounds its amount: no minimum.
TEST(RobustSolve, SpeciesWithoutAtoms) {
  GridProblem p;
  p.T = 1000;
  p.P = 1;
  p.nc = 3;
  p.ne = 1;
  p.dGf0 = {0, 50000, 20000};  // A2, A, X
  p.aik = {{2}, {1}, {0}};
  p.Ae = {2};
  p.lnPhiv = {0, 0, 0};
  RobustOutcome o = robust(p);
  expectSolved(p, o);
  EXPECT_EQ(residualAt(p, o.result), errOf(p, o.result));
  EXPECT_NEAR(moleFractions(p, o.result)[2], std::exp(-20000 / (Rgas * 1000)), 1e-12);

  p.dGf0[2] = -100;
  EXPECT_TRUE(robust(p).result.empty());
}

// Isomers with the first element balance only: the mole fractions follow
// exp(-dGf0 / RT) alone.
TEST(RobustSolve, IsomersWithOneBalance) {
  GridProblem p = tableProblem({531, 532, 533}, {1, 0, 0}, 700, 3);
  p.ne = 1;
  RobustOutcome o = robust(p);
  expectSolved(p, o);
  Vector y = moleFractions(p, o.result);
  for (int i = 1; i < p.nc; ++i)
    EXPECT_NEAR(std::log(y[i] / y[0]), (p.dGf0[0] - p.dGf0[i]) / (Rgas * p.T), 1e-12);
  EXPECT_NEAR(o.result[0] + o.result[1] + o.result[2], 1, 1e-14);
}

// Gibbs energies thousands of RT apart: nothing overflows, the species far
// up are reported as the smallest double, the others solve as usual.
TEST(RobustSolve, HugeSpreadOfGibbsEnergies) {
  GridProblem p;
  p.T = 300;
  p.P = 1;
  p.nc = 4;
  p.ne = 2;
  p.dGf0 = {-5e6, 0, 5e6, 1e7};  // AB, A2, B2, A2B2
  p.aik = {{1, 1}, {2, 0}, {0, 2}, {2, 2}};
  p.Ae = {3, 1};
  p.lnPhiv = {0, 0, 0, 0};
  RobustOutcome o = robust(p);
  expectSolved(p, o);
  for (double v : o.result) EXPECT_TRUE(std::isfinite(v));
  EXPECT_NEAR(o.result[0], 1, 1e-12);
  EXPECT_NEAR(o.result[1], 1, 1e-12);
  EXPECT_EQ(o.result[2], DBL_TRUE_MIN);
  EXPECT_EQ(o.result[3], DBL_TRUE_MIN);
}

// A balance that depends on others is left to follow from them, its
// multiplier 0; the element totals are met all the same.
TEST(RobustSolve, DependentBalancesAreLeftToFollow) {
  GridProblem p = tableProblem({97, 75, 117}, {1.5, 2.75, 0.25}, 600, 100);
  ASSERT_EQ(p.ne, 3);
  RobustOutcome o = robust(p);
  expectSolved(p, o);
  EXPECT_EQ(o.result[p.nc + 2], 0);
  GridProblem reduced = p;
  reduced.ne = 2;
  RobustOutcome r = robust(reduced);
  for (int i = 0; i < p.nc; ++i) EXPECT_NEAR(o.result[i] / r.result[i], 1, 1e-12);
}

TEST(RobustSolve, ProblemsWithoutAMinimumGiveNoResult) {
  GridProblem p = tableProblem(methaneSteam, methaneSteamFeed, 500, 10);
  GridProblem negative = p;
  negative.Ae[1] = -0.5;
  EXPECT_TRUE(robust(negative).result.empty());
  // An element of the feed that no species carries.
  GridProblem uncarried = p;
  for (Vector& row : uncarried.aik) row[2] = 0;
  EXPECT_TRUE(robust(uncarried).result.empty());
  // Nothing in the feed.
  GridProblem empty = p;
  empty.Ae = Vector(p.ne, 0.0);
  EXPECT_TRUE(robust(empty).result.empty());
}

// The feed's scale changes the amounts, not the mole fractions or the
// multipliers: the same problem with every element total multiplied by
// 1e-200 to 1e300 is solved to the same point. Where the element balances
// can round within tol (up to some 1e6 gmol) the solve converges; beyond,
// err, in gmol, stays above tol although the point is found as well.
TEST(RobustSolve, TheFeedsScaleDoesNotMatter) {
  const std::vector<Case> cases = {
      {methaneSteam, methaneSteamFeed, 500, 10},
      {eighteenSpecies, eighteenSpeciesFeed, 700, 10},
      {air, airFeed, 1500, 1},
  };
  // From 1e-200 up, even the trace species keep amounts in the normal
  // range of doubles, with every digit.
  const std::vector<double> scales = {1e-200, 1e-100, 1e-12, 1e-8, 1e-6,  1e-4,  0.01, 1e2,
                                      1e4,    1e6,    1e8,   1e12, 1e100, 1e200, 1e300};
  for (const Case& c : cases) {
    GridProblem unit = tableProblem(c.icomp, c.feed, c.T, c.Pbar);
    RobustOutcome ref = robust(unit);
    expectSolved(unit, ref);
    const Vector y0 = moleFractions(unit, ref.result);
    for (double scale : scales) {
      GridProblem p = unit;
      for (double& a : p.Ae) a *= scale;
      SCOPED_TRACE(where(p) + formatText(" feed times %g", {scale}));
      RobustOutcome o = robust(p);
      ASSERT_EQ(o.result.size(), static_cast<size_t>(p.nc + p.ne + 2));
      EXPECT_EQ(o.converged, scale <= 1e6);
      EXPECT_EQ(o.converged, errOf(p, o.result) <= tol);
      const Vector y = moleFractions(p, o.result);
      for (int i = 0; i < p.nc; ++i) EXPECT_NEAR(y[i] / y0[i], 1, 1e-12) << "species " << i + 1;
      for (int k = 0; k < p.ne; ++k) {
        const double Lambda0 = ref.result[p.nc + k];
        EXPECT_NEAR(o.result[p.nc + k], Lambda0, 1e-12 * (1 + std::fabs(Lambda0)))
            << "element " << k + 1;
      }
    }
  }
}

// With no iterations allowed the start is reported as it is, not converged.
TEST(RobustSolve, IterationLimit) {
  GridProblem p = tableProblem(methaneSteam, methaneSteamFeed, 500, 10);
  RobustOutcome o = robust(p, Vector(p.ne, 0.0), 0);
  ASSERT_EQ(o.result.size(), static_cast<size_t>(p.nc + p.ne + 2));
  EXPECT_EQ(iterOf(p, o.result), 0);
  EXPECT_FALSE(o.converged);
  EXPECT_GT(errOf(p, o.result), tol);
  RobustOutcome full = robust(p);
  EXPECT_TRUE(full.converged);
  EXPECT_LE(iterOf(p, full.result), 30);
}

}  // namespace
