#include <utility>

#include "driver/driver.h"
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
