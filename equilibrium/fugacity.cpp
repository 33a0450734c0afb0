#include "equilibrium/equilibrium.h"

// Placeholder.
LnPhivResult lnPhivAtTP(double, double, double, double, double) { return {}; }
