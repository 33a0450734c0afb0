// The element balances of a run: the elements present, the element matrix
// aik, the feed's element totals Ae and the independent balances the solver gets.

#include <array>
#include <utility>

#include "driver/driver.h"
#include "elemmkup/elemmkup.h"
#include "platform/fatal.h"

namespace {

using Whole = __int128;

[[noreturn]] void tooLarge() {
  fatalError("the element matrix is too large for the exact test of dependent element balances");
}

Whole times(Whole a, Whole b) {
  Whole r;
  if (__builtin_mul_overflow(a, b, &r)) tooLarge();
  return r;
}

Whole minus(Whole a, Whole b) {
  Whole r;
  if (__builtin_sub_overflow(a, b, &r)) tooLarge();
  return r;
}

Whole magnitude(Whole a) { return a < 0 ? -a : a; }

Whole gcd(Whole a, Whole b) {
  a = magnitude(a);
  b = magnitude(b);
  while (b != 0) a = std::exchange(b, a % b);
  return a;
}

// Divides a row by the greatest common divisor of its entries.
void makePrimitive(std::vector<Whole>& row) {
  Whole g = 0;
  for (Whole x : row) g = gcd(g, x);
  if (g > 1)
    for (Whole& x : row) x /= g;
}

}  // namespace

// Gaussian elimination on the rows of aik in whole numbers, the columns taken
// in order. A column that gets a pivot is independent of the columns before
// it; a column without one lies in their span. Row operations (a row times a
// whole number minus a multiple of the pivot row, a row divided by the
// common divisor of its entries) keep every linear relation between the
// columns, so the test is exact, with no tolerance; dividing out the common
// divisors keeps the numbers small.
std::vector<int> independentColumns(const Matrix& aik, int ncols) {
  const size_t rows = aik.size();
  std::vector<std::vector<Whole>> m(rows, std::vector<Whole>(static_cast<size_t>(ncols)));
  for (size_t i = 0; i < rows; ++i) {
    for (int j = 0; j < ncols; ++j) m[i][j] = static_cast<long long>(aik[i][j]);
    makePrimitive(m[i]);
  }

  std::vector<int> kept;
  size_t r = 0;
  for (int c = 0; c < ncols && r < rows; ++c) {
    // Pivot search in column c below the finished rows.
    size_t p = r;
    while (p < rows && m[p][c] == 0) ++p;
    if (p == rows) continue;
    std::swap(m[p], m[r]);

    // Elimination below the pivot.
    for (size_t i = r + 1; i < rows; ++i) {
      if (m[i][c] == 0) continue;
      Whole g = gcd(m[r][c], m[i][c]);
      Whole a = m[r][c] / g;
      Whole b = m[i][c] / g;
      for (int j = c; j < ncols; ++j) m[i][j] = minus(times(a, m[i][j]), times(b, m[r][j]));
      makePrimitive(m[i]);
    }
    kept.push_back(c);
    ++r;
  }
  return kept;
}

ElementSetup formElements(const DataFileValues& values) {
  ElementSetup s;
  const int nc = values.nc;

  // Elements present, flagged by element number.
  std::array<int, elementCountInTable + 1> elementPresent{};
  for (int i = 0; i < nc; ++i) {
    const MakeupRow& row = makeupRow(rowOf(values.icomp[i]));
    for (int j = 0; j < row.elementCount; ++j) elementPresent[row.atomCounts[j].elementNo] = 1;
  }
  for (int e = 1; e <= elementCountInTable; ++e) {
    if (elementPresent[e] != 1) continue;
    s.elementNo.push_back(e);
    s.symbol.push_back(elementRow(e).symbol);
  }
  s.nelem = static_cast<int>(s.elementNo.size());

  // aik[i][k]: atoms of element k in one molecule of component i.
  s.aik.assign(static_cast<size_t>(nc), Vector(static_cast<size_t>(s.nelem), 0.0));
  for (int i = 0; i < nc; ++i) {
    const MakeupRow& row = makeupRow(rowOf(values.icomp[i]));
    for (int j = 0; j < row.elementCount; ++j)
      for (int k = 0; k < s.nelem; ++k)
        if (s.elementNo[k] == row.atomCounts[j].elementNo) s.aik[i][k] = row.atomCounts[j].count;
  }

  // One component, or components of one make-up (isomers), give a single
  // independent element balance.
  s.compositionsDiffer = 0;
  for (int i = 1; i < nc; ++i)
    for (int k = 0; k < s.nelem; ++k)
      if (s.aik[i][k] != s.aik[0][k]) s.compositionsDiffer = 1;

  s.Ae.assign(static_cast<size_t>(s.nelem), 0.0);
  for (int k = 0; k < s.nelem; ++k) {
    double sum = 0.0;
    for (int i = 0; i < nc; ++i) sum = sum + values.feed[i] * s.aik[i][k];
    s.Ae[k] = sum;
  }

  // The solver gets the independent balances when the make-ups differ,
  // else only the first (the lowest-numbered element), whose multiplier is
  // then reported against every element.
  if (s.compositionsDiffer == 1) {
    std::vector<int> kept = independentColumns(s.aik, s.nelem);
    s.ne = static_cast<int>(kept.size());
    s.solverAik.assign(static_cast<size_t>(nc), Vector(kept.size(), 0.0));
    s.solverAe.assign(kept.size(), 0.0);
    s.lambdaFrom.assign(static_cast<size_t>(s.nelem), -1);
    for (size_t j = 0; j < kept.size(); ++j) {
      for (int i = 0; i < nc; ++i) s.solverAik[i][j] = s.aik[i][kept[j]];
      s.solverAe[j] = s.Ae[kept[j]];
      s.lambdaFrom[kept[j]] = static_cast<int>(j);
    }
  } else {
    s.ne = 1;
    s.solverAik = s.aik;
    s.solverAe = s.Ae;
    s.lambdaFrom.assign(static_cast<size_t>(s.nelem), 0);
  }
  return s;
}
