// buildMakeupTables, the start-up stage of the element and make-up tables:
// their banner, then the next stage.

#include "platform/console.h"
#include "startup/stages.h"

void buildMakeupTables() {
  // The banner; it stays until the next stage clears the screen.
  consoleClear();
  consoleWrite("Elemental makeup of 618 compounds in Appendix A of\n");
  consoleWrite("Lorrin, Hellmark, and Quenby, Properties of Gases and Liquids, 4th ed.,\n");
  consoleWrite("Fenwright Book Company, 1987\n");
  consoleWrite("elemmkup module, 2005, Tavu Project\n");
  // The element table and the make-up table are constant data
  // (element_table.cpp, makeup_table.cpp), complete before the program
  // starts: there is nothing left to build here.
  // The next stage, the first part of the demonstration; it does not return.
  runDemoStart();
}
