#include "driver/value_notation.h"
#include "math/constants.h"
#include "platform/console.h"
#include "propdata/propdata.h"
#include "startup/stages.h"

void programMain() {
  // 1. The value reader's character sets.
  setValueNotationChars();
  // 2.
  setMathConstantE();
  // 3. The first output: it creates the console, at line 1, column 1.
  consoleWrite("math module, 2005, Tavu Project\n");
  // 4.
  setGasConstantRbar();
  // 5.
  consoleClear();
  consoleWrite("Tavu Project, PhD-Properties of Gases and Liquids, 4th ed. Calcs, 2005\n");
  // 6. The data line stays until the make-up stage clears the screen.
  consoleClear();
  consoleWrite("Data of Appendix A in Properties of Gases and Liquids-2005, T. P. Tavu\n");
  // 7 and 8. The estimates for iodine and iodine bromide, then the table.
  buildPropertyTable();
  // 9.
  buildMakeupTables();
}
