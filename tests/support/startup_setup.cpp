// setUpTables: the start-up stages' constants, property table and gas constant.
#include "tests/support/startup_setup.h"

#include "equilibrium/equilibrium.h"
#include "math/constants.h"
#include "propdata/propdata.h"

void setUpTables() {
  setMathConstantE();
  setGasConstantRbar();
  buildPropertyTable();
  Rgas = 8.314462;
}
