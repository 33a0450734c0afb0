#include "matoper/matoper.h"

#include <cmath>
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
// wrote it.
typedef double Pair __attribute__((vector_size(16)));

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
