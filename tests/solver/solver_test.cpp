// gibbsMinimize, gibbsF and gibbsNumJacobian on the worked example and on
// made-up problems, checked bit for bit against the plain transcription in
// reference_solver.cpp; the guarded solve and the refusals.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "equilibrium/equilibrium.h"
#include "platform/arith.h"
#include "platform/console.h"
#include "platform/fatal.h"
#include "tests/support/fatal_capture.h"
#include "tests/support/twenty_species.h"
#include "reference_solver.h"

namespace {

const std::string logMessage = "may only take log of a positive number";
const std::string divMessage = "attempt to divide by 0";

struct Problem {
  const char* what;
  double T, P;
  int nc, ne;
  Vector dGf0;
  Matrix aik;
  Vector Ac, nequil, lnPhiv;
  double tol;
  int maxiter;
};

Vector solve(const Problem& p) {
  return gibbsMinimize(p.T, p.P, p.nc, p.ne, p.dGf0, p.aik, p.Ac, p.nequil, p.lnPhiv, p.tol,
                       p.maxiter);
}

MinimizeOutcome solveGuarded(const Problem& p) {
  return gibbsMinimizeGuarded(p.T, p.P, p.nc, p.ne, p.dGf0, p.aik, p.Ac, p.nequil, p.lnPhiv,
                              p.tol, p.maxiter);
}

Vector solveReference(const Problem& p, std::vector<int>* attempts = nullptr) {
  return reference::gibbsMinimize(p.T, p.P, p.nc, p.ne, p.dGf0, p.aik, p.Ac, p.nequil, p.lnPhiv,
                                  p.tol, p.maxiter, attempts);
}

// The demonstration's first problem: methane and steam at 1000 K, 1 atm, with
// the textbook Gibbs energies; species CH4, H2O, CO, CO2, H2; elements C, O, H.
Problem workedExample() {
  return {"worked example", 1000, 1, 5, 3,
          {4610.0 / 0.239006, -46030.0 / 0.239006, -47940.0 / 0.239006, -94610.0 / 0.239006, 0},
          {{1, 0, 4}, {0, 1, 2}, {1, 1, 0}, {1, 2, 0}, {0, 0, 2}},
          {2, 3, 14}, Vector(5, 1.0), Vector(5, 0.0), 1e-08, 10000};
}

Problem twentySpecies() {
  const TwentySpecies d;
  return {"twenty species", d.T, d.P, d.nc, d.ne, d.dGf0, d.aik, d.Ac, Vector(20, 0.01),
          Vector(20, 0.0), 1e-08, 1000};
}

// x as printf prints it, to compare with the digits the results show.
std::string printed(const char* format, double x) {
  char buf[64];
  std::snprintf(buf, sizeof buf, format, x);
  return buf;
}

void expectSameBits(const Vector& got, const Vector& want) {
  ASSERT_EQ(got.size(), want.size());
  for (size_t i = 0; i < want.size(); ++i)
    EXPECT_TRUE(sameBits(got[i], want[i]))
        << "position " << i + 1 << ": got " << got[i] << " want " << want[i];
}

void expectSameBits(const Matrix& got, const Matrix& want) {
  ASSERT_EQ(got.size(), want.size());
  for (size_t r = 0; r < want.size(); ++r) {
    SCOPED_TRACE("row " + std::to_string(r + 1));
    expectSameBits(got[r], want[r]);
  }
}

class Solver : public ::testing::Test {
 protected:
  void SetUp() override {
    Rgas = 8.314462;
    setFatalHandler(throwFatalError);
    consoleClear();
  }
  void TearDown() override { setFatalHandler(nullptr); }
};

TEST_F(Solver, ResidualAtTheWorkedExamplesStart) {
  Problem p = workedExample();
  Matrix f = gibbsF(p.T, p.P, p.nc, p.ne, p.dGf0, p.aik, p.Ac, Vector(3, 0.0), p.nequil, p.lnPhiv);
  const char* want[] = {"0.710402", "-24.772609", "-25.733758", "-49.218989",
                        "-1.609438", "1.000000", "1.000000", "-6.000000"};
  ASSERT_EQ(f.size(), 8u);
  for (int r = 0; r < 8; ++r) {
    ASSERT_EQ(f[r].size(), 1u);
    EXPECT_EQ(printed("%.6f", f[r][0]), want[r]) << "row " << r + 1;
  }
  double err = 0;
  for (const Vector& row : f) err += std::fabs(row[0]);
  EXPECT_EQ(printed("%g", err / 8), "13.7556");
}

TEST_F(Solver, WorkedExampleConvergesInTenIterations) {
  Problem p = workedExample();
  std::vector<int> attempts;
  Vector r = solve(p);
  expectSameBits(r, solveReference(p, &attempts));
  // Iteration 1 halves the step 19 times, iteration 3 once.
  EXPECT_EQ(attempts, (std::vector<int>{20, 1, 2, 1, 1, 1, 1, 1, 1, 1}));
  ASSERT_EQ(r.size(), 10u);
  const char* amounts[] = {"0.172020", "0.860997", "1.516957", "0.311023", "5.794964"};
  const char* fractions[] = {"0.019873", "0.099469", "0.175250", "0.035932", "0.669477"};
  double total = 0;
  for (int i = 0; i < 5; ++i) total += r[i];
  EXPECT_EQ(printed("%.6f", total), "8.655960");
  for (int i = 0; i < 5; ++i) {
    EXPECT_EQ(printed("%.6f", r[i]), amounts[i]);
    EXPECT_EQ(printed("%.6f", r[i] / total), fractions[i]);
  }
  EXPECT_EQ(printed("%.6f", r[5]), "0.796036");
  EXPECT_EQ(printed("%.6f", r[6]), "25.069825");
  EXPECT_EQ(printed("%.6f", r[7]), "0.200629");
  EXPECT_EQ(r[8], 10);
  EXPECT_EQ(printed("%.3g", r[9]), "2.47e-09");
}

TEST_F(Solver, IterationLimitReturnsThePointReached) {
  struct Case {
    int maxiter;
    std::string err;
  };
  const Case cases[] = {{1, "13.7556"}, {2, "1.23526"}, {3, "0.930100"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.maxiter);
    Problem p = workedExample();
    p.maxiter = c.maxiter;
    Vector r = solve(p);
    expectSameBits(r, solveReference(p));
    EXPECT_EQ(r[8], c.maxiter);
    EXPECT_EQ(printed(c.maxiter == 3 ? "%f" : "%g", r[9]), c.err);
  }
  // Iteration 1 takes its 20th attempt, step factor 2^-19: the amounts stay
  // 1 to five digits.
  Problem p = workedExample();
  p.maxiter = 1;
  Vector r = solve(p);
  for (int i = 0; i < 5; ++i) EXPECT_EQ(printed("%.5f", r[i]), "1.00000") << i;
  // Iteration 2's full step drives CO2 to -0.091994, repaired to a thousandth
  // of its magnitude.
  p.maxiter = 2;
  EXPECT_EQ(printed("%.6g", solve(p)[3]), "9.19941e-05");
}

TEST_F(Solver, NoIterationReturnsTheStart) {
  struct Case {
    double tol;
    int maxiter;
  };
  const Case cases[] = {{1, 10000}, {5, 10000}, {1e-08, 0}, {1e-08, -3}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.tol) + " " + std::to_string(c.maxiter));
    Problem p = workedExample();
    p.nequil = {1, 2, 3, 4, 5};
    p.tol = c.tol;
    p.maxiter = c.maxiter;
    expectSameBits(solve(p), {1, 2, 3, 4, 5, 0, 0, 0, 0, 1});
  }
}

TEST_F(Solver, FailuresBeforeTheFirstIteration) {
  struct Case {
    const char* what;
    double T, P;
    Vector nequil;
    std::string message;
  };
  const Case cases[] = {
      {"zero starting amount", 1000, 1, {1, 1, 0, 1, 1}, logMessage},
      {"negative starting amount", 1000, 1, {1, 1, 1, 1, -2}, logMessage},
      {"zero pressure", 1000, 0, {1, 1, 1, 1, 1}, logMessage},
      {"negative pressure", 1000, -1, {1, 1, 1, 1, 1}, logMessage},
      // The division by T comes first, even when an amount is also 0.
      {"zero temperature", 0, 1, {1, 1, 1, 1, 1}, divMessage},
      {"zero temperature and amount", 0, 1, {0, 1, 1, 1, 1}, divMessage},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Problem p = workedExample();
    p.T = c.T;
    p.P = c.P;
    p.nequil = c.nequil;
    EXPECT_EQ(fatalMessageOf([&] { solve(p); }), c.message);
    // The guarded solve stops only inside its iterations: a bad start still
    // ends the program.
    EXPECT_EQ(fatalMessageOf([&] { solveGuarded(p); }), c.message);
    EXPECT_EQ(fatalMessageOf([&] {
                gibbsF(p.T, p.P, p.nc, p.ne, p.dGf0, p.aik, p.Ac, Vector(3, 0.0), p.nequil,
                       p.lnPhiv);
              }),
              c.message);
  }
  Rgas = 0;
  EXPECT_EQ(fatalMessageOf([] { solve(workedExample()); }), divMessage);
}

TEST_F(Solver, OnlyTheFirstNeColumnsAndTotalsTakePart) {
  Problem p = workedExample();
  Problem wide = p;
  for (Vector& row : wide.aik) row.push_back(7);
  wide.Ac.push_back(123);
  expectSameBits(solve(wide), solve(p));
  // Two balances only: the hydrogen balance is left out.
  Problem two = p;
  two.ne = 2;
  two.maxiter = 50;
  expectSameBits(solve(two), solveReference(two));
}

TEST_F(Solver, JacobianAtTheWorkedExamplesStart) {
  Problem p = workedExample();
  const Vector lambda(3, 0.0);
  Matrix jac = gibbsNumJacobian(p.T, p.P, p.nc, p.ne, p.dGf0, p.aik, p.Ac, lambda, p.nequil,
                                p.lnPhiv);
  ASSERT_EQ(jac.size(), 8u);
  for (int r = 5; r < 8; ++r) {
    ASSERT_EQ(jac[r].size(), 8u);
    for (int c = 0; c < 5; ++c) EXPECT_NEAR(jac[r][c], p.aik[c][r - 5], 1e-9) << r << "," << c;
    for (int c = 5; c < 8; ++c) EXPECT_EQ(jac[r][c], 0.0) << r << "," << c;
  }
  expectSameBits(jac, reference::gibbsNumJacobian(p.T, p.P, p.nc, p.ne, p.dGf0, p.aik, p.Ac,
                                                  lambda, p.nequil, p.lnPhiv));
  expectSameBits(
      gibbsF(p.T, p.P, p.nc, p.ne, p.dGf0, p.aik, p.Ac, lambda, p.nequil, p.lnPhiv),
      reference::gibbsF(p.T, p.P, p.nc, p.ne, p.dGf0, p.aik, p.Ac, lambda, p.nequil, p.lnPhiv));
}

// The solver's internals against the plain transcription, every bit of the
// result, on problems that take different paths: long step searches, repairs
// of negative trial amounts, many species, and runs that stop at maxiter.
TEST_F(Solver, AgreesBitForBitWithThePlainTranscription) {
  std::vector<Problem> problems;
  problems.push_back(workedExample());
  {
    Problem p = workedExample();
    p.what = "textbook with fugacity coefficients";
    p.lnPhiv = {0.00022763, -0.0009, 0.00027, 0.00021, 0.000210571};
    p.nequil = {0.17, 0.86, 1.5, 0.31, 5.8};
    problems.push_back(p);
  }
  {
    // Property-table data at 500 K: 32 iterations with long step searches.
    Problem p = workedExample();
    p.what = "500 K";
    p.T = 500;
    p.dGf0 = {-36811.884899170414, -221797.85706908256, -157203.44118768795,
              -397389.89358359476, -1644.904650952245};
    p.lnPhiv = {-4.5275717217398972e-05, -0.0039392998765676616, 0.00031085172839435363,
                -0.00064512191851819934, 0.00023994711798375757};
    problems.push_back(p);
  }
  problems.push_back(twentySpecies());
  {
    Problem p = twentySpecies();
    p.what = "twenty species from 1 gmol";
    p.nequil = Vector(20, 1.0);
    problems.push_back(p);
  }
  {
    // Converged long before the limit: runs on at the rounding level.
    Problem p = workedExample();
    p.what = "zero tolerance";
    p.tol = 0;
    p.maxiter = 60;
    problems.push_back(p);
  }
  {
    // Oxygen beside methane and steam: its amount falls to about 1e-13,
    // where the forward differences are too coarse, and the run stalls.
    Problem p = workedExample();
    p.what = "oxygen stalls";
    p.nc = 6;
    p.dGf0.push_back(0);
    p.aik.push_back({0, 2, 0});
    p.nequil.push_back(1);
    p.lnPhiv.push_back(0);
    p.maxiter = 100;
    problems.push_back(p);
  }
  {
    // A negative hydrogen total has no solution: every step search repairs
    // negative amounts and the run ends at maxiter.
    Problem p = workedExample();
    p.what = "no solution";
    p.Ac = {2, 3, -14};
    p.maxiter = 200;
    problems.push_back(p);
  }
  for (const Problem& p : problems) {
    SCOPED_TRACE(p.what);
    Vector want = solveReference(p);
    expectSameBits(solve(p), want);
    MinimizeOutcome guarded = solveGuarded(p);
    EXPECT_FALSE(guarded.stopped);
    expectSameBits(guarded.result, want);
    const std::string what = p.what;
    if (what == "zero tolerance" || what == "no solution" || what == "oxygen stalls")
      EXPECT_EQ(want[p.nc + p.ne], p.maxiter);
    else
      EXPECT_LT(want[p.nc + p.ne], p.maxiter);
  }
  EXPECT_EQ(consoleScreen().usedLines(), 0);
}

// One species of one element: the Jacobian's amount column is exactly 1 and
// the full Newton step lands on Ac exactly.
Problem oneSpecies(double Ac) {
  return {"one species", 1000, 1, 1, 1, {-10000}, {{1}}, {Ac}, {1e-4}, {0}, 0, 10};
}

std::string screenText() {
  std::string out;
  const ScreenModel& s = consoleScreen();
  for (int l = 1; l <= s.usedLines(); ++l) out += s.line(l) + "\n";
  return out;
}

// Where the iteration would end the program, the guarded form stops and
// returns the point reached, which is what the unguarded solve returns when
// its iteration limit ends it right there.
TEST_F(Solver, GuardedSolveStopsWhereTheIterationWouldEndTheProgram) {
  struct Case {
    const char* what;
    Problem p;
    std::string message;
    int iterationsDone;
    std::string notices;
  };
  Problem absent = workedExample();
  absent.ne = 4;
  for (Vector& row : absent.aik) row.push_back(0);
  absent.Ac.push_back(0);
  const Case cases[] = {
      // The first trial amount is exactly 0, which the repair keeps.
      {"trial amount 0", oneSpecies(0), logMessage, 0, ""},
      // Iteration 1 leaves about 1e-21 gmol; in iteration 2's Jacobian
      // (1e-21 + 0.0001) - 0.0001 is exactly 0.
      {"restored amount 0", oneSpecies(-1e-18), logMessage, 1, ""},
      // An element in no species: its balance row and its multiplier column
      // are zero, and so is the last pivot.
      {"zero pivot", absent, divMessage, 0, "pause 2 in GAUSSJ- singular matrix\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    consoleClear();
    EXPECT_EQ(fatalMessageOf([&] { solve(c.p); }), c.message);
    EXPECT_EQ(screenText(), c.notices);
    consoleClear();
    MinimizeOutcome out = solveGuarded(c.p);
    EXPECT_TRUE(out.stopped);
    EXPECT_EQ(screenText(), c.notices);
    Problem upTo = c.p;
    upTo.maxiter = c.iterationsDone;
    expectSameBits(out.result, solve(upTo));
    expectSameBits(out.result, solveReference(upTo));
  }
  // The point of the second case: iteration 1's amount and multiplier.
  MinimizeOutcome out = solveGuarded(oneSpecies(-1e-18));
  EXPECT_LT(out.result[0], 6.8e-21);
  EXPECT_EQ(out.result[2], 1);
}

TEST_F(Solver, ListsShorterThanNcOrNeAreRefused) {
  Problem p = workedExample();
  Problem shortAmounts = p;
  shortAmounts.nequil.pop_back();
  Problem shortRow = p;
  shortRow.aik[2].pop_back();
  Problem shortTotals = p;
  shortTotals.Ac.pop_back();
  Problem negative = p;
  negative.ne = -1;
  for (const Problem& q : {shortAmounts, shortRow, shortTotals, negative}) {
    EXPECT_EQ(fatalMessageOf([&] { solve(q); }),
              "gibbsMinimize: nc and ne do not fit the lists given");
    EXPECT_EQ(fatalMessageOf([&] { solveGuarded(q); }),
              "gibbsMinimizeGuarded: nc and ne do not fit the lists given");
  }
  EXPECT_EQ(fatalMessageOf([&] {
              gibbsF(p.T, p.P, p.nc, p.ne, p.dGf0, p.aik, p.Ac, {0, 0}, p.nequil, p.lnPhiv);
            }),
            "gibbsF: nc and ne do not fit the lists given");
  EXPECT_EQ(fatalMessageOf([&] {
              gibbsNumJacobian(p.T, p.P, p.nc, p.ne, p.dGf0, p.aik, p.Ac, {0, 0, 0}, {1, 1},
                               p.lnPhiv);
            }),
            "gibbsNumJacobian: nc and ne do not fit the lists given");
}

}  // namespace
