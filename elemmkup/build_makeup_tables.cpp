#include "platform/console.h"
#include "startup/stages.h"

void buildMakeupTables() {
  consoleClear();
  consoleWrite("Elemental makeup of 618 compounds in Appendix A of\n");
  consoleWrite("Lorrin, Hellmark, and Quenby, Properties of Gases and Liquids, 4th ed.,\n");
  consoleWrite("Fenwright Book Company, 1987\n");
  consoleWrite("elemmkup module, 2005, Tavu Project\n");
  runDemoStart();
}
