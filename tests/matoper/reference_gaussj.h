// A straightforward transcription of the Gauss-Jordan elimination with full
// pivoting, one element at a time on nested lists, kept beside the tests as the
// yardstick for GAUSSJ's flat, paired internals.
#pragma once

#include "matoper/matoper.h"

namespace reference {

// The result of GAUSSJ(n, a, 1, b).
Matrix gaussj(int n, Matrix a, Matrix b);

}  // namespace reference
