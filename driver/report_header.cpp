// writeReportHeader: the program header's sixteen texts, on the console and
// in the results file.

#include "driver/driver.h"
#include "platform/console.h"
#include "platform/textfile.h"

namespace {

// The header texts; the console and the file differ only in the line ends of
// texts 8 and 10.
struct HeaderText {
  const char* console;
  const char* file;
};

const HeaderText headerTexts[16] = {
    {"Program to calculate gas phase composition of reacting\n", nullptr},
    {"mixture by Gibbs Energy Minimization\n\n", nullptr},
    {"Reference: Aldane and Corvell, Introduction to Chemical\n", nullptr},
    {"Engineering Thermodynamics, 3rd ed., Fenwright Book Company\n", nullptr},
    {"1975, pg 424-428.\n\n", nullptr},
    {"Tc, Pc, accentric factor, dG and dH of formation and Cp data are\n", nullptr},
    {"from Appendix A of Lorrin, Hellmark and Quenby, The Properties of\n", nullptr},
    {"Gases & Liquids, 4th ed., Fenwright Book Company, 1987\n",
     "Gases & Liquids, 4th ed., Fenwright Book Company, 1987\n\n"},
    {"A list of the 618 compounds in Appendix A is included with\n", nullptr},
    {"the source file elemmkup of this program.\n\n", "the source file elemmkup of this program.\n"},
    {"A demonstration file to perform example 9-15 from Aldane and Corvell\n", nullptr},
    {"is also included-TavuEx9_15.txt\n\n", nullptr},
    {"Program by the Tavu Project\n", nullptr},
    {"Version 1.1, April 12, 2014\n", nullptr},
    {"No guaranty of accuracy or usefulness is implied.\n", nullptr},
    {"Use the results of this program at your own risk.\n\n\n", nullptr},
};

}  // namespace

int writeReportHeader(int toFile, const std::string& fileName) {
  if (toFile == 0) {
    for (const HeaderText& t : headerTexts) consoleWrite(t.console);
    return 0;
  }
  // The opening is not tested: a failed one ends the program at the first
  // write with "bad file number (-1)".
  int fileNo = fileOpen(fileName, FileMode::append);
  for (const HeaderText& t : headerTexts) fileWrite(fileNo, t.file != nullptr ? t.file : t.console);
  fileClose(fileNo);
  return 0;
}
