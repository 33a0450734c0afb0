// programMain, the first stage of the start-up chain: the character sets and
// constants, the opening banners and the property table, then the next stage.

#include "driver/value_notation.h"
#include "math/constants.h"
#include "platform/console.h"
#include "propdata/propdata.h"
#include "startup/stages.h"

void programMain() {
  // The value reader's character sets.
  setValueNotationChars();
  // The base of the natural logarithm, E.
  setMathConstantE();
  // The math module's banner, the first output: it creates the console, at
  // line 1, column 1.
  consoleWrite("math module, 2005, Tavu Project\n");
  // The gas constant Rbar of the property table's computed cells.
  setGasConstantRbar();
  // The author line of the property calculations.
  consoleClear();
  consoleWrite("Tavu Project, PhD-Properties of Gases and Liquids, 4th ed. Calcs, 2005\n");
  // The data line stays until the make-up stage clears the screen.
  consoleClear();
  consoleWrite("Data of Appendix A in Properties of Gases and Liquids-2005, T. P. Tavu\n");
  // The property table: the estimates for iodine and iodine bromide, then
  // the table.
  buildPropertyTable();
  // The next stage, the element and make-up tables; it does not return.
  buildMakeupTables();
}
