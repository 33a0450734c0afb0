#include "platform/console.h"
#include "startup/stages.h"

// Placeholder until the demonstration is built: the matrix module's banners.
void runDemoStart() {
  consoleWrite("matoper module, 2005, Tavu Project\n");
  consoleClear();
  consoleWrite("Gauss-Jordan Elimination with full pivoting\n");
  consoleWrite("taken from Numerical Recipes in C, 2nd ed., Cambridge University Press, 1992\n");
  consoleWrite("adapted for the Tavu Project, 2005\n");
  consoleClear();
  mainDriver();
}
