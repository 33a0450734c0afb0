/*
 * Inverts a in place while carrying the first column of b along, then returns n rows holding the
 * inverse followed by the solution.
 */
#include "reference_gaussj.h"

#include <utility>

#include "math/elementwise.h"
#include "platform/arith.h"
#include "platform/console.h"

namespace reference {

Matrix gaussj(int n, Matrix a, Matrix b) {
  std::vector<int> use(n, 0), rowAt(n, 0), colAt(n, 0);
  // Declared outside the loop on purpose: when all candidates of a step are NaN, the previous
  // pivot position is used again.
  int prow = 0, pcol = 0;
  for (int i = 0; i < n; ++i) {
    double largest = 0.0;
    for (int j = 0; j < n; ++j) {
      if (use[j] == 1) continue;
      for (int k = 0; k < n; ++k) {
        if (use[k] == 0) {
          double mag = elementwiseAbs(a[j][k]);
          // A tie replaces the earlier find, so the last of equal magnitudes wins. A NaN counts as
          // less and never does.
          if (!nanLt(mag, largest)) {
            largest = mag;
            prow = j;
            pcol = k;
          }
        } else if (use[k] > 1) {
          consoleWrite("pause 1 in GAUSSJ- singular matrix\n");
        }
      }
    }
    use[pcol] += 1;
    if (prow != pcol) {
      for (int l = 0; l < n; ++l) std::swap(a[prow][l], a[pcol][l]);
      std::swap(b[prow][0], b[pcol][0]);
    }
    rowAt[i] = prow;
    colAt[i] = pcol;
    if (nanEq(a[pcol][pcol], 0.0)) consoleWrite("pause 2 in GAUSSJ- singular matrix\n");
    double inv = checkedDiv(1.0, a[pcol][pcol]);
    // The pivot's place now collects the inverse: for the matrix {{3}} it becomes 1 * (1/3).
    a[pcol][pcol] = 1.0;
    for (int l = 0; l < n; ++l) a[pcol][l] = a[pcol][l] * inv;
    b[pcol][0] = b[pcol][0] * inv;
    for (int r = 0; r < n; ++r) {
      if (r == pcol) continue;
      double q = a[r][pcol];
      a[r][pcol] = 0.0;
      for (int l = 0; l < n; ++l) a[r][l] = a[r][l] - a[pcol][l] * q;
      b[r][0] = b[r][0] - b[pcol][0] * q;
    }
  }
  // Row swaps made during elimination come back as column swaps, undone from the last to the
  // first.
  for (int l = n - 1; l >= 0; --l)
    if (rowAt[l] != colAt[l])
      for (int k = 0; k < n; ++k) std::swap(a[k][rowAt[l]], a[k][colAt[l]]);
  Matrix out(n, Vector(n + 1));
  for (int j = 0; j < n; ++j) {
    for (int l = 0; l < n; ++l) out[j][l] = a[j][l];
    out[j][n] = b[j][0];
  }
  return out;
}

}  // namespace reference
