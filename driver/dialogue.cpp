// The main program as the user meets it: the start lines, the header, the
// two prompts for the file names, the calculation and the closing line.
#include <cstdlib>

#include "driver/driver.h"
#include "platform/console.h"
#include "platform/textfile.h"

std::string promptForLine(std::string_view prompt) {
  consoleWrite(prompt);
  std::string line = consoleReadLine();
  // The Enter that ended the line was not echoed.
  consoleWrite("\n");
  // The last character goes, whatever it is: normally the line end.
  if (!line.empty()) line.pop_back();
  return line;
}

void runMainProgram() {
  // 1. The start lines vanish at once.
  consoleWrite("Ideal gas solution equilibrium calculation\n");
  consoleWrite("Also modification for solid-gas equilibrium computation\n");
  consoleWrite("equilibrium module, 2005, Tavu Project\n");
  consoleClear();

  // 2 and 3. The header stays on the console above the dialogue.
  writeReportHeader(0, "junk");

  // 4. The dialogue. Neither open is tested: a failed one ends the program
  // at its first use with "bad file number (-1)".
  std::string dataFileName = promptForLine("Data file for Tavu gas phase equilibrium calc\n");
  int dataFileNo = fileOpen(dataFileName, FileMode::read);
  std::string resultsFileName = promptForLine("File to store results?\n");
  consoleHideTypedKeys();
  runCalculation(dataFileNo, resultsFileName);

  // 13.
  consoleWrite("Tavu gas phase equilibrium calculation finished\n");
  std::exit(0);
}
