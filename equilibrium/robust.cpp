#include "equilibrium/equilibrium.h"
