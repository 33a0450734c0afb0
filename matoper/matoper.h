// Gauss-Jordan elimination with full pivoting.
#pragma once

#include <vector>

using Vector = std::vector<double>;
using Matrix = std::vector<Vector>;

// Solves a x = b for one right-hand-side column (column 1 of b; m is not
// read) and returns n rows of n + 1 values: row j of the inverse of a, then
// x_j. The caller's a and b are not changed.
Matrix GAUSSJ(int n, Matrix a, int m, Matrix b);

// The same elimination in place on flat storage, for a caller that solves
// many systems and allocates nothing per solve: a holds the n x n matrix row
// by row, b the right-hand side, work at least 4n ints. On return b holds x
// and a the inverse with its columns still in pivot order. An exact zero pivot
// ends the program after its notice, as in GAUSSJ, unless stopAtZeroPivot is
// set: then the call returns false right after the notice.
bool gaussjInPlace(int n, double* a, double* b, int* work, bool stopAtZeroPivot);

// The solution alone, bit for bit as gaussjInPlace leaves it in b, with the
// same notices, fatal errors and return value; a is left in no useful state
// (the inverse is not formed, which halves the work). saved holds
// n x n + n values, work at least 4n ints.
bool gaussjSolveInPlace(int n, double* a, double* b, double* saved, int* work,
                        bool stopAtZeroPivot);
