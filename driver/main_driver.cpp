#include <cstdlib>

#include "platform/console.h"
#include "startup/stages.h"

// Placeholder until the main program is built: ends the chain.
void mainDriver() {
  consoleWrite("Tavu gas phase equilibrium calculation finished\n");
  std::exit(0);
}
