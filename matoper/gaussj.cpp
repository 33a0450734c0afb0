// GAUSSJ: Gauss-Jordan elimination with full pivoting, the method and the
// routine gaussj of Numerical Recipes in C, 2nd ed. (Cambridge University
// Press, 1992), section 2.1; with two in-place forms for the solver, one of
// them forming the solution alone. The plain transcription in
// tests/matoper/reference_gaussj.cpp is the reference the tests hold all
// three to, bit for bit.

#include "matoper/matoper.h"

#include <array>
#include <bit>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <utility>

#include "platform/arith.h"
#include "platform/console.h"
#include "platform/fatal.h"

namespace {

// The magnitude of a candidate. elementwiseAbs keeps -0.0 and negates a NaN
// where fabs clears the sign; the search only compares magnitudes with
// largest (never a NaN) by "not smaller", and neither difference changes a
// comparison, so the pivots are the same. "Not smaller" is mag >= largest,
// which a NaN magnitude never is: a NaN is never chosen.
inline double magnitude(double x) { return std::fabs(x); }

// The row operations work on two elements at a time. Each element still gets
// its own rounded product and its own rounded difference, exactly as one at a
// time; the pairs only keep every load of a row as wide as the stores that
// wrote it, which makes the solver benchmark's five-species solves some 7 to
// 10% faster than one element at a time.
typedef double Pair __attribute__((vector_size(16)));
typedef std::uint64_t Bits __attribute__((vector_size(16)));

inline Pair loadPair(const double* p) {
  Pair x;
  std::memcpy(&x, p, sizeof x);
  return x;
}

inline void storePair(double* p, Pair x) { std::memcpy(p, &x, sizeof x); }

// Exchanges rows x and y.
inline void swapRows(double* x, double* y, int n) {
  int l = 0;
  for (; l + 2 <= n; l += 2) {
    Pair t = loadPair(x + l);
    storePair(x + l, loadPair(y + l));
    storePair(y + l, t);
  }
  for (; l < n; ++l) std::swap(x[l], y[l]);
}

// row[l] = row[l] * f.
inline void scaleRow(double* row, double f, int n) {
  const Pair ff = {f, f};
  int l = 0;
  for (; l + 2 <= n; l += 2) storePair(row + l, loadPair(row + l) * ff);
  for (; l < n; ++l) row[l] = row[l] * f;
}

// row[l] = row[l] - (p[l] * q); row and p are different rows.
inline void subtractMultiple(double* row, const double* p, double q, int n) {
  const Pair qq = {q, q};
  int l = 0;
  for (; l + 2 <= n; l += 2) storePair(row + l, loadPair(row + l) - loadPair(p + l) * qq);
  for (; l < n; ++l) row[l] = row[l] - p[l] * q;
}

}  // namespace

// Gauss-Jordan elimination with full pivoting, on a row by row (n x n) and a
// right-hand side b (n), both overwritten.
//
// Each step takes as pivot the element of largest magnitude among the rows
// and columns not used yet (the last one met wins a tie, and a zero is taken
// when nothing larger is left), moves it to the diagonal by a row interchange,
// multiplies the pivot row by the reciprocal of the pivot and eliminates the
// pivot column from every other row. a becomes the inverse with its columns
// in pivot order, b the solution. work holds pivotUse, pivotRowAt,
// pivotColAt and the list of unused columns.
bool gaussjInPlace(int n, double* a, double* b, int* work, bool stopAtZeroPivot) {
  int* pivotUse = work;
  int* pivotRowAt = work + n;
  int* pivotColAt = work + 2 * n;
  int* candidate = work + 3 * n;  // the unused columns of a step
  for (int i = 0; i < 3 * n; ++i) work[i] = 0;
  // A first step that finds no candidate (every element not a number) keeps
  // this position, so it stays inside the matrix.
  int pivotRow = 0, pivotCol = 0;
  for (int i = 0; i < n; ++i) {
    // Pivot search. pivotUse is read by row (finished pivot rows are
    // skipped) and by column (only unused columns are candidates).
    int unused = 0;
    bool repeated = false;
    for (int k = 0; k < n; ++k) {
      if (pivotUse[k] == 0)
        candidate[unused++] = k;
      else if (pivotUse[k] > 1)
        repeated = true;
    }
    double largest = 0.0;
    if (!repeated) {
      // Every count is 0 or 1, so the rows searched are the unused columns'
      // numbers; no notice is due.
      for (int jj = 0; jj < unused; ++jj) {
        const int j = candidate[jj];
        const double* row = a + j * n;
        for (int kk = 0; kk < unused; ++kk) {
          const int k = candidate[kk];
          const double mag = magnitude(row[k]);
          const bool take = mag >= largest;
          largest = take ? mag : largest;
          pivotRow = take ? j : pivotRow;
          pivotCol = take ? k : pivotCol;
        }
      }
    } else {
      // After a step without candidates: the full scan with its notices.
      for (int j = 0; j < n; ++j) {
        if (pivotUse[j] == 1) continue;
        const double* row = a + j * n;
        for (int k = 0; k < n; ++k) {
          if (pivotUse[k] == 0) {
            const double mag = magnitude(row[k]);
            if (mag >= largest) {
              largest = mag;
              pivotRow = j;
              pivotCol = k;
            }
          } else if (pivotUse[k] > 1) {
            consoleWrite("pause 1 in GAUSSJ- singular matrix\n");
          }
        }
      }
    }
    ++pivotUse[pivotCol];

    // Row interchange: the pivot goes to the diagonal.
    double* prow = a + pivotCol * n;
    if (pivotRow != pivotCol) {
      swapRows(a + pivotRow * n, prow, n);
      std::swap(b[pivotRow], b[pivotCol]);
    }
    pivotRowAt[i] = pivotRow;
    pivotColAt[i] = pivotCol;

    // Scaling: the row is multiplied by the reciprocal, never divided.
    double pivot = prow[pivotCol];
    if (nanEq(pivot, 0.0)) {
      consoleWrite("pause 2 in GAUSSJ- singular matrix\n");
      if (stopAtZeroPivot && pivot == 0.0) return false;
    }
    // The diagonal is set to 1 before the row is scaled, so it becomes
    // 1 * pivotInverse, which is pivotInverse: it is written last.
    double pivotInverse = checkedDiv(1.0, pivot);
    scaleRow(prow, pivotInverse, n);
    prow[pivotCol] = pivotInverse;
    b[pivotCol] = b[pivotCol] * pivotInverse;

    // Elimination from every other row, a zero multiplier included. The
    // pivot column's element is set to 0.0 before the row operation, so it
    // becomes 0.0 - (pivotInverse * q): it is written last, over what the
    // row operation left there.
    for (int r = 0; r < n; ++r) {
      if (r == pivotCol) continue;
      double* row = a + r * n;
      const double q = row[pivotCol];
      subtractMultiple(row, prow, q, n);
      row[pivotCol] = 0.0 - prow[pivotCol] * q;
      b[r] = b[r] - b[pivotCol] * q;
    }
  }
  return true;
}

// The solution alone, by the elimination of gaussjInPlace. It exists because
// the Newton step reads only the solution: without the inverse, a solve of the
// solver benchmark's twenty-species problem takes 130 us instead of 185.
//
// The columns still unused (not yet a pivot column) are kept together at the
// front of each row: the pivot column of a step moves to the end of that group
// before the group shrinks past it, and only the group takes part in the pivot
// search, the row interchange, the scaling and the elimination. The columns
// that drop out hold the inverse, which nothing reads once they are out: every
// element the solution depends on gets the same operations as in gaussjInPlace.
//
// The pivot is the one gaussjInPlace's scan picks, taking every magnitude
// not smaller than the largest so far (from 0, rows outer and columns inner,
// in index order): the last element in that order of the largest magnitude
// that is not a NaN. Pass 1 finds that magnitude (a NaN never wins "x > m"),
// pass 2 its last occurrence by scanning back from the end.
//
// A step whose candidates are all NaN makes gaussjInPlace go on with a pivot
// from a used column, which reads the inverse: there the elimination starts
// again from the saved matrix as gaussjInPlace. No notice can have been shown
// before that step, since a zero pivot ends the elimination.
bool gaussjSolveInPlace(int n, double* a, double* b, double* saved, int* work,
                        bool stopAtZeroPivot) {
  std::memcpy(saved, a, sizeof(double) * static_cast<size_t>(n) * n);
  std::memcpy(saved + static_cast<size_t>(n) * n, b, sizeof(double) * n);
  int* unusedList = work;   // the unused columns, ascending: the rows searched too
  int* position = work + n;  // where each column stands in the rows
  int* columnAt = work + 2 * n;
  for (int k = 0; k < n; ++k) unusedList[k] = position[k] = columnAt[k] = k;
  const Pair noSign = std::bit_cast<Pair>(
      std::array<std::uint64_t, 2>{0x7FFFFFFFFFFFFFFFULL, 0x7FFFFFFFFFFFFFFFULL});

  for (int unused = n; unused > 0; --unused) {
    // Pivot search, pass 1: the largest magnitude that is not a NaN; -1 when
    // there is none.
    Pair m0 = {-1.0, -1.0}, m1 = m0;
    double m = -1.0;
    for (int jj = 0; jj < unused; ++jj) {
      const double* row = a + unusedList[jj] * n;
      int l = 0;
      for (; l + 4 <= unused; l += 4) {
        const Pair x0 = std::bit_cast<Pair>(std::bit_cast<Bits>(loadPair(row + l)) &
                                            std::bit_cast<Bits>(noSign));
        const Pair x1 = std::bit_cast<Pair>(std::bit_cast<Bits>(loadPair(row + l + 2)) &
                                            std::bit_cast<Bits>(noSign));
        m0 = x0 > m0 ? x0 : m0;
        m1 = x1 > m1 ? x1 : m1;
      }
      for (; l < unused; ++l) {
        const double x = magnitude(row[l]);
        m = x > m ? x : m;
      }
    }
    m0 = m1 > m0 ? m1 : m0;
    m = m0[0] > m ? m0[0] : m;
    const double largest = m0[1] > m ? m0[1] : m;
    if (largest < 0.0) {
      // Every candidate is a NaN: the full elimination from the saved copy.
      std::memcpy(a, saved, sizeof(double) * static_cast<size_t>(n) * n);
      std::memcpy(b, saved + static_cast<size_t>(n) * n, sizeof(double) * n);
      return gaussjInPlace(n, a, b, work, stopAtZeroPivot);
    }

    // Pivot search, pass 2: its last occurrence in index order.
    int pickRow = -1, pick = -1;
    for (int jj = unused - 1; jj >= 0 && pick < 0; --jj) {
      const double* row = a + unusedList[jj] * n;
      for (int kk = unused - 1; kk >= 0; --kk) {
        if (magnitude(row[position[unusedList[kk]]]) == largest) {
          pickRow = jj;
          pick = kk;
          break;
        }
      }
    }
    const int pivotRow = unusedList[pickRow];
    const int pivotCol = unusedList[pick];

    // Row interchange: the pivot goes to the row of its column.
    double* prow = a + pivotCol * n;
    if (pivotRow != pivotCol) {
      swapRows(a + pivotRow * n, prow, unused);
      std::swap(b[pivotRow], b[pivotCol]);
    }

    // The pivot column leaves the group: it goes to the group's last place.
    const int from = position[pivotCol], last = unused - 1;
    if (from != last) {
      const int other = columnAt[last];
      for (int r = 0; r < n; ++r) std::swap(a[r * n + from], a[r * n + last]);
      position[other] = from;
      columnAt[from] = other;
      position[pivotCol] = last;
      columnAt[last] = pivotCol;
    }
    for (int kk = pick; kk + 1 < unused; ++kk) unusedList[kk] = unusedList[kk + 1];

    // Scaling by the reciprocal, as in gaussjInPlace.
    const double pivot = prow[last];
    if (nanEq(pivot, 0.0)) {
      consoleWrite("pause 2 in GAUSSJ- singular matrix\n");
      if (stopAtZeroPivot && pivot == 0.0) return false;
    }
    const double pivotInverse = checkedDiv(1.0, pivot);
    scaleRow(prow, pivotInverse, last);
    b[pivotCol] = b[pivotCol] * pivotInverse;

    // Elimination from every other row over the columns still unused.
    for (int r = 0; r < n; ++r) {
      if (r == pivotCol) continue;
      double* row = a + r * n;
      const double q = row[last];
      subtractMultiple(row, prow, q, last);
      b[r] = b[r] - b[pivotCol] * q;
    }
  }
  return true;
}

// GAUSSJ: Gauss-Jordan elimination with full pivoting; the inverse of a is
// returned beside the solution of a x = b. Only column 1 of b is read.
Matrix GAUSSJ(int n, Matrix a, int /*m: one column is always eliminated*/, Matrix b) {
  if (n <= 0) return {};
  // Reading past the end of a row or of the matrix is refused.
  bool fits = a.size() >= static_cast<size_t>(n) && b.size() >= static_cast<size_t>(n);
  for (int j = 0; fits && j < n; ++j) fits = a[j].size() >= static_cast<size_t>(n) && !b[j].empty();
  if (!fits) fatalError("GAUSSJ: matrices smaller than the order n");
  std::vector<double> flat(static_cast<size_t>(n) * n), rhs(n);
  std::vector<int> work(4 * static_cast<size_t>(n));
  for (int j = 0; j < n; ++j) {
    for (int l = 0; l < n; ++l) flat[j * n + l] = a[j][l];
    rhs[j] = b[j][0];
  }
  gaussjInPlace(n, flat.data(), rhs.data(), work.data(), false);

  // Unscrambling: undo, last step first, the column interchanges that the
  // row interchanges imply for the inverse.
  const int* pivotRowAt = work.data() + n;
  const int* pivotColAt = work.data() + 2 * n;
  for (int l = n - 1; l >= 0; --l) {
    if (pivotRowAt[l] != pivotColAt[l])
      for (int k = 0; k < n; ++k)
        std::swap(flat[k * n + pivotRowAt[l]], flat[k * n + pivotColAt[l]]);
  }

  Matrix result(n, Vector(n + 1));
  for (int j = 0; j < n; ++j) {
    for (int l = 0; l < n; ++l) result[j][l] = flat[j * n + l];
    result[j][n] = rhs[j];
  }
  return result;
}
