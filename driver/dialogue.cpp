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
  // The start lines, cleared from the console at once.
  consoleWrite("Ideal gas solution equilibrium calculation\n");
  consoleWrite("Also modification for solid-gas equilibrium computation\n");
  consoleWrite("equilibrium module, 2005, Tavu Project\n");
  consoleClear();

  // The program header, which stays on the console above the dialogue.
  writeReportHeader(0, "junk");

  // The dialogue: the data file's name, then the results file's. Neither
  // open is tested: a failed one ends the program at its first use with
  // "bad file number (-1)".
  std::string dataFileName = promptForLine("Data file for Tavu gas phase equilibrium calc\n");
  int dataFileNo = fileOpen(dataFileName, FileMode::read);
  std::string resultsFileName = promptForLine("File to store results?\n");
  consoleHideTypedKeys();
  runCalculation(dataFileNo, resultsFileName);

  // The closing line, then the exit with status 0.
  consoleWrite("Tavu gas phase equilibrium calculation finished\n");
  std::exit(0);
}
