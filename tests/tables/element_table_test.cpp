/*
 * Checks the element table against a written-out copy of its rows, then its order by symbol and
 * its answer to numbers outside it. Each lookup goes through elementRow, which counts from 1. The
 * last test needs the throwing fatal handler installed beforehand, since fatalMessageOf can only
 * catch an exception.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "elemmkup/elemmkup.h"
#include "platform/fatal.h"
#include "tests/support/fatal_capture.h"

namespace {

TEST(ElementTable, TheRowsAsStored) {
  const ElementRow expected[] = {
      {1, "Al", "Aluminum", 13, 26.9815},   {2, "Ar", "Argon", 18, 39.948},
      {3, "As", "Arsenic", 33, 74.9216},    {4, "B", "Boron", 5, 10.811},
      {5, "Br", "Bromine", 35, 79.904},     {6, "C", "Carbon", 6, 12.01115},
      {7, "Cl", "Chlorine", 17, 35.453},    {8, "D", "Deuterium", 1, 2.014},
      {9, "F", "Florine", 9, 18.9984},      {10, "H", "Hydrogen", 1, 1.00797},
      {11, "He", "Helium", 2, 4.0026},      {12, "Hg", "Mercury", 80, 200.59},
      {13, "I", "Iodine", 53, 126.9044},    {14, "Kr", "Krypton", 36, 83.8},
      {15, "N", "Nitrogen", 7, 14.0067},    {16, "Ne", "Neon", 10, 20.183},
      {17, "O", "Oxygen", 8, 15.9994},      {18, "P", "Phosphorus", 15, 30.9738},
      {19, "Rn", "Radon", 86, 222},         {20, "S", "Sulfur", 16, 32.064},
      {21, "Se", "Selenium", 34, 78.96},    {22, "Si", "Silicon", 14, 28.086},
      {23, "T", "Tritium", 1, 3.1067},      {24, "Ti", "Titanium", 22, 47.9},
      {25, "U", "Uranium", 92, 238.03},     {26, "Xe", "Xenon", 54, 131.3},
      {27, "Xn", "Xinc", 30, 65.37},
  };
  // A row added to the table but not to this list stops the build instead of going unchecked.
  static_assert(std::size(expected) == elementCountInTable);
  for (const ElementRow& e : expected) {
    const ElementRow& row = elementRow(e.elementNo);
    EXPECT_EQ(row.elementNo, e.elementNo);
    EXPECT_STREQ(row.symbol, e.symbol);
    EXPECT_STREQ(row.name, e.name);
    EXPECT_EQ(row.atomicNumber, e.atomicNumber);
    // There is no tolerance: the table must hold the very double that the literal above gives.
    EXPECT_EQ(row.atomicWeight, e.atomicWeight) << e.symbol;
  }
}

TEST(ElementTable, SymbolsStandInByteOrder) {
  // Strictly less also rules out a symbol that stands twice. The order is that of strcmp, so "B"
  // comes before "Br" and "Br" before "C".
  for (int k = 2; k <= elementCountInTable; ++k)
    EXPECT_LT(std::strcmp(elementRow(k - 1).symbol, elementRow(k).symbol), 0) << k;
}

TEST(ElementTable, NumbersOutsideTheTableAreRefused) {
  // 0 and 28 lie just outside the two ends, so a bound that is off by one shows here.
  for (int elementNo : {0, 28, -1}) {
    EXPECT_EQ(fatalMessageOf([&] { elementRow(elementNo); }),
              "element number " + std::to_string(elementNo) + " is outside the element table (1 to 27)");
  }
}

}  // namespace
