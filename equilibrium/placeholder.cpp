/*
 * Defines the gas constant the solvers divide by; zero until set.
 */
#include "equilibrium/equilibrium.h"
double Rgas = 0.0;
