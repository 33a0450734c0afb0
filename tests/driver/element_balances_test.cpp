// The elements present, the element matrix and the element balances that the
// solver gets, formed in-process from the built-in tables.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "driver/driver.h"
#include "elemmkup/elemmkup.h"
#include "equilibrium/equilibrium.h"
#include "platform/fatal.h"
#include "tests/support/fatal_capture.h"
#include "tests/support/startup_setup.h"

namespace {

struct ColumnsCase {
  const char* what;
  Matrix aik;
  std::vector<int> kept;
};

TEST(IndependentColumns, TableOfCases) {
  const std::vector<ColumnsCase> cases = {
      {"CH4, H2O, CO, CO2, H2 in C, H, O: all independent",
       {{1, 4, 0}, {0, 2, 1}, {1, 0, 1}, {1, 0, 2}, {0, 2, 0}}, {0, 1, 2}},
      {"CO, H2, CH4O: O repeats C", {{1, 0, 1}, {0, 2, 0}, {1, 4, 1}}, {0, 1}},
      {"a multiple of an earlier column", {{1, 2, 3}, {2, 4, 1}}, {0, 2}},
      {"a rational combination of two earlier columns: c = a/2 + b/3",
       {{2, 3, 2}, {4, 0, 2}, {0, 6, 2}}, {0, 1}},
      {"a first column that is zero in the first rows needs a row interchange",
       {{0, 1, 1}, {0, 2, 2}, {3, 0, 3}}, {0, 1}},
      {"more columns than rows", {{1, 2, 3, 4}, {2, 1, 0, 5}}, {0, 1}},
      {"one row", {{2, 3, 5}}, {0}},
      {"the first column lies in no span, later ones may",
       {{1, 1, 0}, {1, 1, 0}, {0, 0, 7}}, {0, 2}},
  };
  for (const ColumnsCase& c : cases)
    EXPECT_EQ(independentColumns(c.aik, static_cast<int>(c.aik[0].size())), c.kept) << c.what;
}

TEST(IndependentColumns, StaysExactWhereFloatingPointWouldNot) {
  // Columns 1 and 2 differ only by one part in 10^17 of their size: a
  // floating-point elimination with any sensible tolerance would call them
  // equal; the whole-number one does not.
  const double big = 1e17;
  Matrix aik = {{big, big + 16}, {1, 1}};
  EXPECT_EQ(independentColumns(aik, 2), (std::vector<int>{0, 1}));
  // 27 columns with the largest atom count of the tables on the diagonal:
  // all kept, with no growth of the numbers.
  Matrix unit(27, Vector(27, 0.0));
  for (int k = 0; k < 27; ++k) unit[k][k] = 42;
  EXPECT_EQ(independentColumns(unit, 27).size(), 27u);
}

// Numbers far beyond any atom count end the run with a message rather than
// overflow.
TEST(IndependentColumns, NumbersTooLargeForTheExactTestAreRefused) {
  setFatalHandler(throwFatalError);
  Matrix aik = {{1e18, 1, 0}, {1, 1e18, 1}, {0, 1, 1e18}};
  EXPECT_EQ(fatalMessageOf([&] { independentColumns(aik, 3); }),
            "the element matrix is too large for the exact test of dependent element balances");
  setFatalHandler(nullptr);
}

// All 618 compounds of the make-up table at once: every element that occurs
// in one of them is independent of the others; Xn (27) occurs in none.
TEST(IndependentColumns, TheWholeMakeupTable) {
  Matrix aik(makeupCount, Vector(elementCountInTable, 0.0));
  for (int icomp = 1; icomp <= makeupCount; ++icomp) {
    const MakeupRow& row = makeupRow(icomp);
    for (int j = 0; j < row.elementCount; ++j)
      aik[icomp - 1][row.atomCounts[j].elementNo - 1] = row.atomCounts[j].count;
  }
  std::vector<int> expected;
  for (int k = 0; k < 26; ++k) expected.push_back(k);
  EXPECT_EQ(independentColumns(aik, elementCountInTable), expected);
}

DataFileValues components(std::vector<double> icomp, std::vector<double> feed) {
  DataFileValues v;
  v.nc = static_cast<int>(icomp.size());
  v.icomp = std::move(icomp);
  v.feed = std::move(feed);
  return v;
}

TEST(FormElements, DependentBalancesAreDroppedInElementOrder) {
  ElementSetup s = formElements(components({97, 75, 117}, {1.5, 2.75, 0.25}));
  EXPECT_EQ(s.elementNo, (std::vector<int>{6, 10, 17}));
  EXPECT_EQ(s.compositionsDiffer, 1);
  EXPECT_EQ(s.Ae, (Vector{1.75, 6.5, 1.75}));
  EXPECT_EQ(s.ne, 2);
  EXPECT_EQ(s.solverAik, (Matrix{{1, 0}, {0, 2}, {1, 4}}));
  EXPECT_EQ(s.solverAe, (Vector{1.75, 6.5}));
  EXPECT_EQ(s.lambdaFrom, (std::vector<int>{0, 1, -1}));
}

TEST(FormElements, IndependentBalancesAndOneMakeupAreAsBefore) {
  ElementSetup s = formElements(components({116, 77, 97, 99, 75}, {2, 3, 0, 0, 0}));
  EXPECT_EQ(s.ne, 3);
  EXPECT_EQ(s.solverAik, s.aik);
  EXPECT_EQ(s.solverAe, s.Ae);
  EXPECT_EQ(s.lambdaFrom, (std::vector<int>{0, 1, 2}));

  ElementSetup isomers = formElements(components({531, 532, 533}, {1, 0, 0}));
  EXPECT_EQ(isomers.compositionsDiffer, 0);
  EXPECT_EQ(isomers.ne, 1);
  EXPECT_EQ(isomers.solverAik, isomers.aik);
  EXPECT_EQ(isomers.lambdaFrom, (std::vector<int>{0, 0}));
}

// Methanol from CO and H2: with the O balance dropped the Jacobian is no
// longer singular, and the solve meets every balance, the dropped one too.
TEST(FormElements, MethanolSolvesMeetEveryElementBalance) {
  setUpTables();
  setFatalHandler(throwFatalError);
  DataFileValues v = components({97, 75, 117}, {1.5, 2.75, 0.25});
  ElementSetup s = formElements(v);
  const double tol = 1e-08;
  for (double T : {500.0, 600.0}) {
    for (double P : {50.0, 100.0}) {
      Vector dGf0, nequil(3, 0.01), lnPhiv(3, 0.0);
      for (double icomp : v.icomp) dGf0.push_back(dGf0atTK(icomp, T));
      Vector result = solveGridPoint(T, P / 1.01325, 3, s.ne, dGf0, s.solverAik, s.solverAe, nequil,
                                     lnPhiv, tol, 1000);
      ASSERT_EQ(result.size(), 3u + 2u + 2u);
      EXPECT_LE(result[6], tol) << T << " K " << P << " bar";
      for (int k = 0; k < s.nelem; ++k) {
        double balance = -s.Ae[k];
        for (int i = 0; i < 3; ++i) balance += s.aik[i][k] * result[i];
        EXPECT_LE(std::fabs(balance), (3 + s.ne) * tol) << "element " << s.elementNo[k];
      }
    }
  }
  setFatalHandler(nullptr);
}

}  // namespace
