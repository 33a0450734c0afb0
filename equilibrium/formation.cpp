#include "equilibrium/equilibrium.h"

// Placeholder.
double dGf0atTK(double, double) { return 0.0; }
