#include "demo/demo.h"
#include "driver/driver.h"
#include "startup/stages.h"

// The last stage: the rest of the demonstration, then the main program,
// which ends the process.
void mainDriver() {
  finishDemonstration();
  runMainProgram();
}
