#include "platform/console.h"
#include "startup/stages.h"

void buildMakeupTables() {
  // 1 and 2. The banner; it stays until the next stage clears the screen.
  consoleClear();
  consoleWrite("Elemental makeup of 618 compounds in Appendix A of\n");
  consoleWrite("Lorrin, Hellmark, and Quenby, Properties of Gases and Liquids, 4th ed.,\n");
  consoleWrite("Fenwright Book Company, 1987\n");
  consoleWrite("elemmkup module, 2005, Tavu Project\n");
  // 3 and 4. The element table and the make-up table are constant data
  // (element_table.cpp, makeup_table.cpp), complete before the program
  // starts: there is nothing left to build here.
  // 5.
  runDemoStart();
}
