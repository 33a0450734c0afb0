// The demonstration's start-up stage: the matrix module's banner, the gas
// constant, the first part of the demonstration and the hand-over to the driver.
#include "demo/demo.h"
#include "demo/demonstration.h"
#include "equilibrium/equilibrium.h"
#include "platform/console.h"
#include "startup/stages.h"

// The matrix module's banner, the gas constant for every solve of the run,
// the first part of the demonstration, then the main driver.
void runDemoStart() {
  consoleWrite("matoper module, 2005, Tavu Project\n");
  consoleClear();
  consoleWrite("Gauss-Jordan Elimination with full pivoting\n");
  consoleWrite("taken from Numerical Recipes in C, 2nd ed., Cambridge University Press, 1992\n");
  consoleWrite("adapted for the Tavu Project, 2005\n");
  consoleClear();

  Rgas = 8.314462;

  startDemonstration();
  mainDriver();
}
