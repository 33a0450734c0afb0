// Gauss-Jordan elimination with full pivoting.
#pragma once

#include <vector>

using Vector = std::vector<double>;
using Matrix = std::vector<Vector>;

// Solves a x = b for one right-hand-side column (column 1 of b; m is not
// read) and returns n rows of n + 1 values: row j of the inverse of a, then
// x_j. The caller's a and b are not changed.
Matrix GAUSSJ(int n, Matrix a, int m, Matrix b);
