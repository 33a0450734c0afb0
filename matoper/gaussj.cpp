#include "matoper/matoper.h"

#include "math/elementwise.h"
#include "platform/arith.h"
#include "platform/console.h"

// GAUSSJ: Gauss-Jordan elimination with full pivoting.
//
// Solves a x = b for column 1 of b and, in the same pass, replaces a by its
// inverse; returns row j of the inverse beside x_j. Each step takes as pivot
// the element of largest magnitude among the rows and columns not yet used
// (the last one met wins a tie, and a zero is taken when nothing larger is
// left), moves it to the diagonal by a row interchange, multiplies the pivot
// row by the reciprocal of the pivot and eliminates the pivot column from
// every other row. The column interchanges that the row interchanges imply
// are undone on the inverse at the end.
Matrix GAUSSJ(int n, Matrix a, int /*m: one column is always eliminated*/, Matrix b) {
  if (n <= 0) return {};
  std::vector<int> pivotUse(n, 0), pivotRowAt(n, 0), pivotColAt(n, 0);
  // A first step that finds no candidate (every element not a number) keeps
  // this position, so it stays inside the matrix.
  int pivotRow = 0, pivotCol = 0;
  for (int i = 0; i < n; ++i) {
    // Pivot search.
    double largest = 0.0;
    for (int j = 0; j < n; ++j) {
      if (pivotUse[j] == 1) continue;
      for (int k = 0; k < n; ++k) {
        if (pivotUse[k] == 0) {
          double mag = elementwiseAbs(a[j][k]);
          if (!nanLt(mag, largest)) {  // not smaller; a NaN is never taken
            largest = mag;
            pivotRow = j;
            pivotCol = k;
          }
        } else if (pivotUse[k] > 1) {
          consoleWrite("pause 1 in GAUSSJ- singular matrix\n");
        }
      }
    }
    ++pivotUse[pivotCol];

    // Row interchange: the pivot goes to the diagonal.
    if (pivotRow != pivotCol) {
      for (int l = 0; l < n; ++l) std::swap(a[pivotRow][l], a[pivotCol][l]);
      std::swap(b[pivotRow][0], b[pivotCol][0]);
    }
    pivotRowAt[i] = pivotRow;
    pivotColAt[i] = pivotCol;

    // Scaling: the row is multiplied by the reciprocal, never divided.
    if (nanEq(a[pivotCol][pivotCol], 0.0)) consoleWrite("pause 2 in GAUSSJ- singular matrix\n");
    double pivotInverse = checkedDiv(1.0, a[pivotCol][pivotCol]);
    a[pivotCol][pivotCol] = 1.0;
    for (int l = 0; l < n; ++l) a[pivotCol][l] = a[pivotCol][l] * pivotInverse;
    b[pivotCol][0] = b[pivotCol][0] * pivotInverse;

    // Elimination from every other row, a zero multiplier included.
    for (int r = 0; r < n; ++r) {
      if (r == pivotCol) continue;
      double q = a[r][pivotCol];
      a[r][pivotCol] = 0.0;
      for (int l = 0; l < n; ++l) a[r][l] = a[r][l] - a[pivotCol][l] * q;
      b[r][0] = b[r][0] - b[pivotCol][0] * q;
    }
  }

  // Unscrambling: undo the implied column interchanges on the inverse.
  for (int l = n - 1; l >= 0; --l) {
    if (pivotRowAt[l] != pivotColAt[l])
      for (int k = 0; k < n; ++k) std::swap(a[k][pivotRowAt[l]], a[k][pivotColAt[l]]);
  }

  Matrix result(n, Vector(n + 1));
  for (int j = 0; j < n; ++j) {
    for (int l = 0; l < n; ++l) result[j][l] = a[j][l];
    result[j][n] = b[j][0];
  }
  return result;
}
