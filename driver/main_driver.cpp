// mainDriver, the last stage of the start-up chain, in a file of its own so
// that linking the driver's pieces does not take the stage with them.

#include "demo/demo.h"
#include "driver/driver.h"
#include "startup/stages.h"

// The last stage: the rest of the demonstration, then the main program,
// which ends the process.
void mainDriver() {
  finishDemonstration();
  runMainProgram();
}
