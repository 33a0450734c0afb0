/*
 * Checks the make-up table, which gives the atoms of each compound, from three sides: the shape of
 * its rows, its texts against fixture files, and its atom counts against its own formula texts.
 * countsOf turns a row into a list of element number and count, readFormula builds the same kind
 * of list from a text, and ownCounts holds the rows where the two are meant to differ. The totals
 * and the written-out rows guard the data independently of the fixtures. The last test needs fatal
 * errors to throw.
 */
#include <gtest/gtest.h>

#include <cctype>
#include <cstring>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "elemmkup/elemmkup.h"
#include "fixture_file.h"
#include "platform/fatal.h"
#include "tests/support/fatal_capture.h"

namespace {

using Counts = std::vector<std::pair<int, int>>;

// Copies just the entries in use. Two such lists are equal only when their order agrees too, so a
// row must name its elements in the order of its formula.
Counts countsOf(const MakeupRow& row) {
  Counts counts;
  for (int j = 0; j < row.elementCount; ++j)
    counts.emplace_back(row.atomCounts[j].elementNo, row.atomCounts[j].count);
  return counts;
}

// The atom counts that a formula text reads as: an upper-case letter and at
// most one lower-case letter name an element of the element table, the digits
// after it are its count. Returns an empty list for a text that does not read.
Counts readFormula(const std::string& formula) {
  // The numbers come from the element table itself, so a formula yields the same element numbers
  // that the rows store, such as 6 for C and 10 for H.
  std::map<std::string, int> elementOf;
  for (int e = 1; e <= elementCountInTable; ++e) elementOf[elementRow(e).symbol] = e;
  Counts counts;
  size_t at = 0;
  while (at < formula.size()) {
    // The cast is needed because isupper and its relatives are undefined for a negative char.
    if (!std::isupper(static_cast<unsigned char>(formula[at]))) return {};
    size_t end = at + 1;
    // Case alone separates the symbols: "Cl" is one element, while "CO" is two.
    if (end < formula.size() && std::islower(static_cast<unsigned char>(formula[end]))) ++end;
    auto element = elementOf.find(formula.substr(at, end - at));
    if (element == elementOf.end()) return {};
    size_t digits = end;
    while (digits < formula.size() && std::isdigit(static_cast<unsigned char>(formula[digits]))) ++digits;
    // A symbol without digits counts once, so "C4FIO" reads as C 4, F 1, I 1, O 1.
    int count = digits > end ? std::stoi(formula.substr(end, digits - end)) : 1;
    // A symbol that comes twice gives two entries, not a sum, and so cannot match a row, where
    // each element stands once.
    counts.emplace_back(element->second, count);
    at = digits;
  }
  return counts;
}

// The rows whose formula text does not read as the molecule.
const std::map<int, Counts> ownCounts = {
    {230, {{6, 4}, {10, 6}, {17, 2}}},         {231, {{6, 4}, {10, 6}, {17, 3}}},
    {333, {{6, 6}, {10, 1}, {9, 5}, {17, 1}}}, {344, {{6, 6}, {10, 6}, {17, 1}}},
    {512, {{6, 9}, {10, 10}}},                 {513, {{6, 9}, {10, 10}}},
    {617, {{6, 20}, {10, 42}}},
};

TEST(MakeupTable, RowsKeepTheirInvariants) {
  for (int k = 1; k <= makeupCount; ++k) {
    const MakeupRow& row = makeupRow(k);
    EXPECT_EQ(row.compoundNo, k);
    // TEST Totals uses this count as an index into an array of five, and countsOf uses it to walk
    // atomCounts, so both depend on the range 1 to 4.
    ASSERT_GE(row.elementCount, 1) << k;
    ASSERT_LE(row.elementCount, 4) << k;
    std::set<int> seen;
    for (int j = 0; j < 4; ++j) {
      const AtomCount& a = row.atomCounts[j];
      if (j < row.elementCount) {
        EXPECT_GE(a.elementNo, 1) << k;
        EXPECT_LE(a.elementNo, elementCountInTable) << k;
        EXPECT_GE(a.count, 1) << k;
        EXPECT_TRUE(seen.insert(a.elementNo).second) << "element twice in row " << k;
      } else {
        // Slots beyond elementCount must be zero, so a count set too low for its row is noticed
        // here.
        EXPECT_EQ(a.elementNo, 0) << k;
        EXPECT_EQ(a.count, 0) << k;
      }
    }
  }
}

TEST(MakeupTable, TextsAreTheCompoundListsExceptTheListedOnes) {
  std::vector<Record> list = readFixture("compound-list.tsv");
  std::map<int, std::string> ownNames;
  // This fixture holds just the names that differ from the compound list, keyed by compound
  // number.
  for (const Record& r : readFixture("makeup-names.tsv")) ownNames[std::stoi(r[0])] = r[1];
  // The list has 622 records but the make-up table ends at 618, so its last four are not compared.
  // The size check also keeps list[k - 1] within bounds.
  ASSERT_EQ(list.size(), 622u);
  ASSERT_EQ(ownNames.size(), 62u);
  for (int k = 1; k <= makeupCount; ++k) {
    const MakeupRow& row = makeupRow(k);
    std::string formula = k == 65 ? "S" : list[k - 1][1];
    // Asking count first keeps operator[] from adding an empty name for a row that has none of its
    // own.
    std::string name = ownNames.count(k) ? ownNames[k] : list[k - 1][2];
    EXPECT_EQ(row.formula, formula) << k;
    EXPECT_EQ(row.name, name) << k;
  }
  // These literals pin some names apart from the fixtures, so a change made to both table and
  // fixture still shows.
  EXPECT_STREQ(makeupRow(65).name, "sulfur");
  EXPECT_STREQ(makeupRow(2).name, "aluminum trichlorid");
  EXPECT_STREQ(makeupRow(237).name, "2-butene");
  EXPECT_STREQ(makeupRow(513).name, "alpha-methyl styreen");
  EXPECT_STREQ(makeupRow(601).name, "n-decycyclohexane");
}

TEST(MakeupTable, CountsAreThoseOfTheFormulaExceptSevenRows) {
  for (int k = 1; k <= makeupCount; ++k) {
    const MakeupRow& row = makeupRow(k);
    auto own = ownCounts.find(k);
    if (own != ownCounts.end()) {
      EXPECT_EQ(countsOf(row), own->second) << k;
      // This keeps ownCounts free of needless entries. Row 230 belongs there: "C4H602" reads as C
      // 4 and H 602, while the row holds C 4, H 6 and O 2.
      EXPECT_NE(readFormula(row.formula), own->second) << k;
    } else {
      EXPECT_EQ(countsOf(row), readFormula(row.formula)) << k << " " << row.formula;
    }
  }
  EXPECT_STREQ(makeupRow(230).formula, "C4H602");
  EXPECT_STREQ(makeupRow(231).formula, "C4H603");
  EXPECT_STREQ(makeupRow(333).formula, "C6HF50");
  EXPECT_STREQ(makeupRow(344).formula, "C6H60");
  EXPECT_STREQ(makeupRow(512).formula, "C9H1O");
  EXPECT_STREQ(makeupRow(513).formula, "C9H1O");
  EXPECT_STREQ(makeupRow(617).formula, "C2OH42");
}

TEST(MakeupTable, Totals) {
  int entries = 0, largest = 0;
  int rowsWith[5] = {};
  std::vector<int> fourEntryRows, rowsWithLargest;
  std::set<int> used;
  for (int k = 1; k <= makeupCount; ++k) {
    const MakeupRow& row = makeupRow(k);
    entries += row.elementCount;
    // The four classes checked below add up to the whole table: 24 + 281 + 293 + 20 = 618 rows,
    // and 24 + 2 * 281 + 3 * 293 + 4 * 20 = 1545 entries.
    ++rowsWith[row.elementCount];
    if (row.elementCount == 4) fourEntryRows.push_back(k);
    for (const auto& [element, count] : countsOf(row)) {
      used.insert(element);
      if (count > largest) {
        // A new maximum drops the rows gathered for the smaller one; the next test then adds the
        // current row, and later rows that tie with it.
        rowsWithLargest.clear();
        largest = count;
      }
      if (count == largest) rowsWithLargest.push_back(k);
    }
  }
  EXPECT_EQ(entries, 1545);
  EXPECT_EQ(rowsWith[1], 24);
  EXPECT_EQ(rowsWith[2], 281);
  EXPECT_EQ(rowsWith[3], 293);
  EXPECT_EQ(rowsWith[4], 20);
  EXPECT_EQ(fourEntryRows, (std::vector<int>{19, 87, 101, 102, 115, 122, 135, 136, 139, 147, 148, 154,
                                             176, 178, 184, 215, 220, 257, 275, 333}));
  std::set<int> oneToTwentySix;
  for (int e = 1; e <= 26; ++e) oneToTwentySix.insert(e);
  EXPECT_EQ(used, oneToTwentySix);  // zinc (27) in no row
  EXPECT_EQ(largest, 42);
  EXPECT_EQ(rowsWithLargest, (std::vector<int>{617, 618}));
}

TEST(MakeupTable, TellingRows) {
  struct Case {
    int icomp;
    const char* formula;
    const char* name;
    Counts counts;
  } cases[] = {
      {75, "H2", "hydrogen (equilibrium)", {{10, 2}}},
      {77, "H2O", "water", {{10, 2}, {17, 1}}},
      {97, "CO", "carbon monoxide", {{6, 1}, {17, 1}}},
      {99, "CO2", "carbon dioxide", {{6, 1}, {17, 2}}},
      {116, "CH4", "methane", {{6, 1}, {10, 4}}},
      {215, "C3H9BO3", "trimethyl borate", {{6, 3}, {10, 9}, {4, 1}, {17, 3}}},
      {618, "C20H42O", "1-eicosanol", {{6, 20}, {10, 42}, {17, 1}}},
      {253, "C4H9Cl", nullptr, {{6, 4}, {10, 9}, {7, 1}}},
      {13, "Br3P", nullptr, {{5, 3}, {18, 1}}},
      {70, "HCl", nullptr, {{10, 1}, {7, 1}}},
      {49, "Hg", nullptr, {{12, 1}}},
      {616, "C20H40", nullptr, {{6, 20}, {10, 40}}},
      {617, "C2OH42", "n-eicosane", {{6, 20}, {10, 42}}},
      {220, "C4FIO", nullptr, {{6, 4}, {9, 1}, {13, 1}, {17, 1}}},
      {65, "S", nullptr, {{20, 1}}},
      {28, "D2", nullptr, {{8, 2}}},
      {29, "D2", nullptr, {{8, 2}}},
      {30, "D2O", nullptr, {{8, 2}, {17, 1}}},
      {67, "T2", nullptr, {{23, 2}}},
      {47, "He", "helium-3", {{11, 1}}},
      {48, "He", "helium-4", {{11, 1}}},
      {4, "Ar", nullptr, {{2, 1}}},
      {46, "F6U", nullptr, {{9, 6}, {25, 1}}},
      {53, "Kr", nullptr, {{14, 1}}},
      {58, "Ne", nullptr, {{16, 1}}},
      {64, "Rn", nullptr, {{19, 1}}},
      {66, "Se", nullptr, {{21, 1}}},
  };
  for (const Case& c : cases) {
    const MakeupRow& row = makeupRow(c.icomp);
    EXPECT_STREQ(row.formula, c.formula) << c.icomp;
    // A null name means that only the formula and the counts are checked for this case.
    if (c.name != nullptr) {
      EXPECT_STREQ(row.name, c.name) << c.icomp;
    }
    EXPECT_EQ(countsOf(row), c.counts) << c.icomp;
  }
}

TEST(MakeupTable, NumbersOutsideTheTableAreRefused) {
  // 619 and 622 are valid in the property table but have no make-up row, so a number accepted
  // there can still be refused here.
  for (int icomp : {0, 619, 622, -5}) {
    EXPECT_EQ(fatalMessageOf([&] { makeupRow(icomp); }),
              "compound number " + std::to_string(icomp) + " is outside the make-up table (1 to 618)");
  }
}

}  // namespace
