#include "matoper/matoper.h"

// Placeholder.
Matrix GAUSSJ(int, Matrix, int, Matrix) { return {}; }
