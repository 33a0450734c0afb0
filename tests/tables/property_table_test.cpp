/*
 * Checks the property table: the identity of each row, stored and computed cells, and how lookups
 * behave at and beyond the edges. A row is reached by number through propertyRow, by a real number
 * through propertyRowTruncated, and a single cell by group and position through propertyCell; the
 * tests hold the three to the same data. Rbar and the table must be set up before the first test,
 * and fatal errors must throw. The global operator new is replaced for the whole binary so that
 * one test can count allocations.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <new>
#include <string>

#include "fixture_file.h"
#include "math/constants.h"
#include "platform/fatal.h"
#include "tests/support/fatal_capture.h"
#include "platform/format.h"
#include "propdata/propdata.h"

// Counts the allocations made while a test watches, to show that lookups
// allocate nothing.
namespace {
// Set only around the measured loop, because the test framework allocates as well.
bool countingAllocations = false;
long allocationCount = 0;
}  // namespace

void* operator new(std::size_t size) {
  if (countingAllocations) ++allocationCount;
  // malloc may return null for size 0, but operator new must not, so at least one byte is asked
  // for.
  if (void* p = std::malloc(size == 0 ? 1 : size)) return p;
  throw std::bad_alloc();
}
// Memory from the malloc above has to go back through free, so both the plain and the sized delete
// are replaced along with new.
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }

namespace {

// Indexed by group number from 1; entry 0 is a filler.
constexpr int groupSize[] = {0, 12, 6, 9};

TEST(PropertyTable, EveryRowCarriesItsNumberFormulaAndName) {
  std::vector<Record> list = readFixture("compound-list.tsv");
  ASSERT_EQ(list.size(), 622u);
  for (int i = 1; i <= compoundCount; ++i) {
    const CriticalProps& c = propertyRow(i).criticalProps;
    const Record& expected = list[i - 1];
    ASSERT_EQ(expected.size(), 3u) << "fixture line " << i;
    // Checking the fixture's own number shows that record i - 1 really belongs to row i before its
    // texts are trusted.
    EXPECT_EQ(std::to_string(i), expected[0]);
    EXPECT_EQ(c.compoundNo, i);
    EXPECT_EQ(propertyCell(i, 1, 1), i);
    EXPECT_STREQ(c.MolFormula, expected[1].c_str()) << "row " << i;
    EXPECT_STREQ(c.Name, expected[2].c_str()) << "row " << i;
  }
}

TEST(PropertyTable, EveryRowHasTwelveSixAndNineNumbersAndNoneIsLeftUnset) {
  // A field added to either struct stops the build until groupSize and the position checks are
  // looked at again. The first group has no such check, as it mixes texts with numbers.
  static_assert(sizeof(IdealGasProps) == 6 * sizeof(double));
  static_assert(sizeof(VapourLiquidProps) == 9 * sizeof(double));
  for (int i = 1; i <= compoundCount; ++i)
    for (int group = 1; group <= 3; ++group)
      for (int position = 1; position <= groupSize[group]; ++position) {
        // Asking propertyCell for these two would raise a fatal error.
        if (group == 1 && (position == 2 || position == 3)) continue;  // the texts
        // This catches NaN and infinity only; a cell that holds 0 passes.
        EXPECT_TRUE(std::isfinite(propertyCell(i, group, position)))
            << "row " << i << " group " << group << " position " << position;
      }
}

TEST(PropertyTable, CellsByPositionAreTheNamedFields) {
  // The first and last positions of groups 2 and 3 are both compared, so a shift by one cell would
  // show.
  const PropertyRow& r = propertyRow(116);
  EXPECT_EQ(propertyCell(116, 1, 7), r.criticalProps.Tc);
  EXPECT_EQ(propertyCell(116, 1, 8), r.criticalProps.Pc);
  EXPECT_EQ(propertyCell(116, 1, 11), r.criticalProps.Omega);
  EXPECT_EQ(propertyCell(116, 2, 1), r.idealGasProps.CPVAP_A);
  EXPECT_EQ(propertyCell(116, 2, 6), r.idealGasProps.DELGF);
  EXPECT_EQ(propertyCell(116, 3, 1), r.vapourLiquidProps.VPeqNo);
  EXPECT_EQ(propertyCell(116, 3, 9), r.vapourLiquidProps.TDEN);
}

// The rows given in full; a cell marked "computed" is checked below.
TEST(PropertyTable, TellingRowsInFull) {
  std::vector<Record> rows = readFixture("telling-rows.tsv");
  ASSERT_EQ(rows.size(), 17u);
  for (const Record& cells : rows) {
    // One compound number, then 9 + 6 + 9 cells: the first group starts at position 4, after the
    // number and the two texts.
    ASSERT_EQ(cells.size(), 25u);
    int icomp = std::stoi(cells[0]);
    // The column runs on across the groups: 1 to 9 are positions 4 to 12 of group 1, 10 to 15 are
    // group 2 and 16 to 24 are group 3.
    int column = 1;
    for (int group = 1; group <= 3; ++group)
      for (int position = group == 1 ? 4 : 1; position <= groupSize[group]; ++position, ++column) {
        // Both counters advance in the loop header, so skipping a cell keeps column and position
        // in step.
        if (cells[column] == "computed") continue;
        EXPECT_EQ(propertyCell(icomp, group, position), std::strtod(cells[column].c_str(), nullptr))
            << "row " << icomp << " group " << group << " position " << position;
      }
  }
}

TEST(PropertyTable, ComputedCellsToTenDigits) {
  struct Case {
    int icomp, position;
    const char* expected;
  } cases[] = {
      {12, 8, "104.87419"},  {12, 10, "0.2438504802"},  {12, 11, "0.1118655786"},
      {50, 8, "104.3776316"}, {50, 10, "0.2375879007"}, {50, 11, "0.1141684107"},
      {619, 8, "6.672777778"}, {620, 8, "3.412215909"}, {621, 8, "14.50623886"},
      {622, 8, "24.48241206"},
  };
  // %.10g drops trailing zeros, so "104.87419" still vouches for ten digits.
  for (const Case& c : cases)
    EXPECT_EQ(formatText("%.10g", {propertyCell(c.icomp, 1, c.position)}), c.expected)
        << "row " << c.icomp << " position " << c.position;
}

TEST(PropertyTable, EstimatesFollowTheirStepsExactly) {
  for (int icomp : {12, 50}) {
    const CriticalProps& c = propertyRow(icomp).criticalProps;
    double M = c.MolWt;
    // The steps are kept apart and in this order because the comparison is exact and rounding
    // depends on both. For row 12, M = 206.813 gives 0.6824829, then 1.4042829, squared about
    // 1.97201, and M / t is about 104.874.
    double t = 0.0033 * M;
    t = 0.7218 + t;
    t = t * t;
    EXPECT_EQ(c.Pc, M / t) << icomp;
    EXPECT_EQ(c.Omega, 0.1243 - 2.5716 / M) << icomp;
    // Zc builds on the estimated Pc, so an error there spreads to it. Dividing by Rbar and then by
    // Tc can round differently from dividing by their product.
    EXPECT_EQ(c.Zc, ((c.Pc * c.Vc) / Rbar) / c.Tc) << icomp;
  }
  // The estimates above start from the stored weight, so the weight itself is pinned separately.
  EXPECT_EQ(propertyRow(12).criticalProps.MolWt, 206.813);
  EXPECT_EQ(propertyRow(50).criticalProps.MolWt, 253.82);
}

TEST(PropertyTable, SolidsHoldTheirMolarVolumeAndMarkers) {
  // In rows 619 to 622 the Pc field holds a molar volume, not a pressure: 12.011 / 1.8 gives the
  // 6.672777778 expected for row 619 above. Code that reads Pc has to tell these rows apart.
  const double volume[] = {12.011 / 1.8, 12.011 / 3.52, 81.38 / 5.61, 97.44 / 3.98};
  for (int icomp = 619; icomp <= 622; ++icomp) {
    const PropertyRow& r = propertyRow(icomp);
    EXPECT_EQ(r.criticalProps.Pc, volume[icomp - 619]);
    EXPECT_EQ(r.criticalProps.Vc, -1);
    EXPECT_EQ(r.criticalProps.Zc, -1);
    EXPECT_EQ(r.criticalProps.Omega, -1);
    EXPECT_EQ(r.criticalProps.Dipm, -1);
    EXPECT_EQ(r.vapourLiquidProps.VPeqNo, 3);
    EXPECT_LT(r.vapourLiquidProps.VP_B, 0);
  }
}

TEST(PropertyTable, OnlyTheNumberSelectsARow) {
  EXPECT_STREQ(propertyRow(28).criticalProps.MolFormula, "D2");
  EXPECT_STREQ(propertyRow(29).criticalProps.MolFormula, "D2");
  // Comparing addresses shows two separate rows behind the same formula, so a search by formula
  // could not tell them apart.
  EXPECT_NE(&propertyRow(28), &propertyRow(29));
  EXPECT_STRNE(propertyRow(28).criticalProps.Name, propertyRow(29).criticalProps.Name);
  EXPECT_STRNE(propertyRow(619).criticalProps.Name, propertyRow(620).criticalProps.Name);
}

TEST(PropertyTable, RowWithoutIdealGasDataReadsZero) {
  // Here absent data reads as 0, unlike the -1 markers of the solids.
  for (int position = 1; position <= 6; ++position) EXPECT_EQ(propertyCell(121, 2, position), 0);
  EXPECT_EQ(propertyRow(121).criticalProps.Pc, 0);
}

TEST(PropertyTable, LookupsAllocateNothing) {
  double sum = 0;
  allocationCount = 0;
  countingAllocations = true;
  for (int i = 1; i <= compoundCount; ++i) {
    // i + 0.5 loses its fraction and lands on row i again, even at the end, where 622.5 becomes
    // 622.
    sum += propertyRow(i).criticalProps.Tc + propertyRowTruncated(i + 0.5).idealGasProps.DELGF;
    for (int position = 1; position <= 9; ++position) sum += propertyCell(i, 3, position);
  }
  // Counting stops before the expectations, which may allocate themselves.
  countingAllocations = false;
  EXPECT_EQ(allocationCount, 0);
  // Using the sum keeps the lookups from being optimised away.
  EXPECT_TRUE(std::isfinite(sum));
}

TEST(PropertyTable, RealCompoundNumbersLoseTheirFraction) {
  // Equal addresses show that both calls reach the same row, and that 116.9 is cut down and not
  // rounded to 117.
  EXPECT_EQ(&propertyRowTruncated(116.9), &propertyRow(116));
  EXPECT_EQ(&propertyRowTruncated(1.0), &propertyRow(1));
  EXPECT_EQ(&propertyRowTruncated(622.99), &propertyRow(622));
}

TEST(PropertyTable, NumbersOutsideTheTableAreRefused) {
  // Lambdas without captures convert to plain function pointers, which keeps the cases in a simple
  // array. 0.99 is cut to 0 and refused, and 1e12 is too large for a 32-bit int yet must appear
  // whole in the message, so its range cannot be judged after a conversion to int.
  struct Case {
    void (*action)();
    const char* message;
  } cases[] = {
      {[] { propertyRow(0); }, "compound number 0 is outside the property table (1 to 622)"},
      {[] { propertyRow(623); }, "compound number 623 is outside the property table (1 to 622)"},
      {[] { propertyRow(700); }, "compound number 700 is outside the property table (1 to 622)"},
      {[] { propertyRow(-3); }, "compound number -3 is outside the property table (1 to 622)"},
      {[] { propertyRowTruncated(0.99); }, "compound number 0 is outside the property table (1 to 622)"},
      {[] { propertyRowTruncated(623.5); }, "compound number 623 is outside the property table (1 to 622)"},
      {[] { propertyRowTruncated(1e12); },
       "compound number 1000000000000 is outside the property table (1 to 622)"},
      {[] { propertyCell(623, 1, 7); }, "compound number 623 is outside the property table (1 to 622)"},
      {[] { propertyCell(1, 0, 1); }, "property group 0 does not exist (1 to 3)"},
      {[] { propertyCell(1, 4, 1); }, "property group 4 does not exist (1 to 3)"},
      {[] { propertyCell(1, 1, 13); }, "position 13 is outside the property group criticalProps (1 to 12)"},
      {[] { propertyCell(1, 2, 7); }, "position 7 is outside the property group idealGasProps (1 to 6)"},
      {[] { propertyCell(1, 3, 10); }, "position 10 is outside the property group vapourLiquidProps (1 to 9)"},
      {[] { propertyCell(1, 3, 0); }, "position 0 is outside the property group vapourLiquidProps (1 to 9)"},
      {[] { propertyCell(1, 1, 2); }, "position 2 of criticalProps holds a text, not a number"},
      {[] { propertyCell(1, 1, 3); }, "position 3 of criticalProps holds a text, not a number"},
  };
  for (const Case& c : cases) EXPECT_EQ(fatalMessageOf(c.action), c.message);
}

}  // namespace
