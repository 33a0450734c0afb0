// The report header: its file form appended to the results file, its
// console form on the screen.
#include <gtest/gtest.h>

#include <string>

#include "driver/driver.h"
#include "platform/console.h"
#include "platform/fatal.h"
#include "tests/support/fatal_capture.h"
#include "tests/support/run_program.h"

namespace {

// The header as the results file holds it (LF here; the file has CR LF).
const std::string fileForm =
    "Program to calculate gas phase composition of reacting\n"
    "mixture by Gibbs Energy Minimization\n\n"
    "Reference: Aldane and Corvell, Introduction to Chemical\n"
    "Engineering Thermodynamics, 3rd ed., Fenwright Book Company\n"
    "1975, pg 424-428.\n\n"
    "Tc, Pc, accentric factor, dG and dH of formation and Cp data are\n"
    "from Appendix A of Lorrin, Hellmark and Quenby, The Properties of\n"
    "Gases & Liquids, 4th ed., Fenwright Book Company, 1987\n\n"
    "A list of the 618 compounds in Appendix A is included with\n"
    "the source file elemmkup of this program.\n"
    "A demonstration file to perform example 9-15 from Aldane and Corvell\n"
    "is also included-TavuEx9_15.txt\n\n"
    "Program by the Tavu Project\n"
    "Version 1.1, April 12, 2014\n"
    "No guaranty of accuracy or usefulness is implied.\n"
    "Use the results of this program at your own risk.\n\n\n";

// Puts a CR before each LF, so "a\n\n" becomes "a\r\n\r\n". Text that already has CR LF must stay
// out of it, or it would get a second CR.
std::string withCrLf(const std::string& text) {
  std::string out;
  for (char c : text) {
    if (c == '\n') out += '\r';
    out += c;
  }
  return out;
}

TEST(ReportHeader, FileFormIsAppendedAndTheFileClosed) {
  setFatalHandler(throwFatalError);
  std::string path = makeScratchDir("header") + "/header.txt";
  writeFileBytes(path, "before\r\n");
  EXPECT_EQ(writeReportHeader(1, path), 0);
  EXPECT_EQ(readFileBytes(path), "before\r\n" + withCrLf(fileForm));
  // Closed after the last text: a second call appends a second header.
  writeReportHeader(7, path);
  EXPECT_EQ(readFileBytes(path), "before\r\n" + withCrLf(fileForm + fileForm));
  setFatalHandler(nullptr);
}

TEST(ReportHeader, AFileThatCannotBeOpenedEndsTheProgram) {
  setFatalHandler(throwFatalError);
  std::string dir = makeScratchDir("header-unopened");
  EXPECT_EQ(fatalMessageOf([&] { writeReportHeader(1, dir + "/no-such-dir/header.txt"); }),
            "bad file number (-1)");
  setFatalHandler(nullptr);
}

// The console form: the blank line after the data-book citation is missing
// and one stands after the elemmkup line instead.
TEST(ReportHeader, ConsoleFormDiffersOnlyInTheLineEndsOfTexts8And10) {
  consoleClear();
  writeReportHeader(0, "junk");
  const ScreenModel& screen = consoleScreen();
  std::string shown;
  for (int l = 1; l < screen.cursorLine(); ++l) shown += screen.line(l) + "\n";

  std::string expected = fileForm;
  std::string citation = "Company, 1987\n\n";
  expected.replace(expected.find(citation), citation.size(), "Company, 1987\n");
  std::string sourceLine = "of this program.\n";
  expected.insert(expected.find(sourceLine) + sourceLine.size(), 1, '\n');
  EXPECT_EQ(shown, expected);
  EXPECT_EQ(screen.cursorColumn(), 1);
}

}  // namespace
