// The built-in demonstration on the real binary: the file "TavuRxnEq.txt" it
// leaves in the working directory, and its console output.
//
// The demonstration runs before the console dialogue, whose outcome does not
// matter here: stdin is left empty, so the dialogue ends as soon as it asks
// for a file. The demonstration is judged by its file alone.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "equilibrium/equilibrium.h"
#include "platform/format.h"
#include "tests/support/driver_run.h"
#include "tests/support/startup_setup.h"

namespace {

const std::string demoFile = "/TavuRxnEq.txt";

const std::string banner =
    "matoper module, 2005, Tavu Project\n"
    "Gauss-Jordan Elimination with full pivoting\n"
    "taken from Numerical Recipes in C, 2nd ed., Cambridge University Press, 1992\n"
    "adapted for the Tavu Project, 2005\n";

// Index of the n-th (from 0) line equal to text; -1 when there is none.
int lineIndex(const std::vector<std::string>& lines, const std::string& text, int n = 0) {
  for (size_t i = 0; i < lines.size(); ++i)
    if (lines[i] == text && n-- == 0) return static_cast<int>(i);
  return -1;
}

// count lines from index at on; shorter when the file ends first.
std::vector<std::string> slice(const std::vector<std::string>& lines, int at, size_t count) {
  if (at < 0) return {};
  size_t from = static_cast<size_t>(at);
  size_t to = std::min(lines.size(), from + count);
  return std::vector<std::string>(lines.begin() + static_cast<long>(from),
                                  lines.begin() + static_cast<long>(to));
}

// The number after the last '=' of a line.
double valueAfterLastEquals(const std::string& line) {
  return std::strtod(line.c_str() + line.rfind('=') + 1, nullptr);
}

// One run of the program in a fresh scratch directory; the demonstration's
// file as written.
struct DemoRun {
  RunResult run;
  std::string bytes;
  std::vector<std::string> lines;
};

DemoRun runDemo(const std::string& name) {
  std::string dir = makeScratchDir(name);
  DemoRun r;
  r.run = runTavu(dir, "");
  r.bytes = readFileBytes(dir + demoFile);
  EXPECT_TRUE(r.bytes.size() >= 2 && r.bytes.compare(r.bytes.size() - 2, 2, "\r\n") == 0)
      << "the file does not end with CR LF";
  r.lines = crLfLines(r.bytes);
  return r;
}

// The textbook set's species lines as the ideal-gas block prints them: the
// mole fractions of the solver's worked example.
const std::vector<std::string> textbookIdealGas = {
    "ideal gas equilibrium calculation results",
    "iterations=10, maxiter=10000",
    "CH4, dGf=19288.2, y[1]=0.019873",
    "H2O, dGf=-192589, y[2]=0.0994686",
    "CO, dGf=-200581, y[3]=0.17525",
    "CO2, dGf=-395848, y[4]=0.0359317",
    "H2, dGf=0, y[5]=0.669477",
};

TEST(Demonstration, TwoStartsLeaveTheSameFile) {
  std::string dir = makeScratchDir("twice");
  // A longer file of another content beforehand: the first start empties it.
  writeFileBytes(dir + demoFile, std::string(100000, '#'));
  RunResult first = runTavu(dir, "");
  std::string afterFirst = readFileBytes(dir + demoFile);
  RunResult second = runTavu(dir, "");
  std::string afterSecond = readFileBytes(dir + demoFile);
  ASSERT_FALSE(afterFirst.empty()) << first.output;
  EXPECT_EQ(afterFirst.find('#'), std::string::npos);
  EXPECT_EQ(afterFirst, afterSecond);

  std::vector<std::string> lines = crLfLines(afterFirst);
  int at = lineIndex(lines, textbookIdealGas[0]);
  EXPECT_EQ(slice(lines, at, textbookIdealGas.size()), textbookIdealGas);
  EXPECT_EQ(lines[0], "Test of routine to calculate gas phase equilibrium at 1 atm");
}

TEST(Demonstration, ConsoleShowsOnlyTheMatrixModuleBanner) {
  DemoRun r = runDemo("console");
  // On a plain console clear-screen writes nothing: the banner lines follow
  // the earlier modules' lines, and the demonstration adds nothing of its own.
  size_t at = r.run.output.find(banner);
  ASSERT_NE(at, std::string::npos) << r.run.output;
  std::string after = r.run.output.substr(at + banner.size());
  for (const char* text : {"dGf", "Lambda", "iterations", "TK=", "TavuRxnEq"})
    EXPECT_EQ(after.find(text), std::string::npos) << text << " in\n" << after;
}

// The layout of the file where blocks meet, and the values the line kinds
// carry at the places where they differ from one data set to the next.
TEST(Demonstration, BlocksMeetAsLaidOut) {
  DemoRun r = runDemo("layout");
  const std::vector<std::string>& lines = r.lines;
  // From the set-up block to the 298.15 K listing.
  ASSERT_GE(lines.size(), 99u) << r.run.output;

  // Set-up block: the whole numbers 1000 and 1, the textbook hydrogen line,
  // the element totals and the blank line closing the block.
  int at = lineIndex(lines, "T=1000 K, P=1 atm");
  ASSERT_EQ(at, 11);
  EXPECT_EQ(lines[10], "H2, dGf=0, Tcrit=33.2, Pcrit=12.8, accfact=0");
  EXPECT_EQ(slice(lines, lineIndex(lines, "Ac[1]=2"), 4),
            (std::vector<std::string>{"Ac[1]=2", "Ac[2]=3", "Ac[3]=14", ""}));

  // The ideal-gas-solution block of the textbook set ends on its last M line;
  // the five line ends of the appendix property block follow it directly.
  at = lineIndex(lines, "ideal gas solution equilibrium calculation results");
  ASSERT_GE(at, 0);
  EXPECT_EQ(lines[at + 1], "These results should match those reported in Aldane and Corvell");
  EXPECT_EQ(lines[at + 2], "iterations=1, maxiter=10000");
  EXPECT_EQ(lines[at + 10].rfind("Lambda/RT[3]=", 0), 0u) << lines[at + 10];
  EXPECT_EQ(slice(lines, at + 11, 5), std::vector<std::string>(5, ""));
  EXPECT_EQ(lines[at + 16], "Properties from PG&L 4th ed, Appendix A");

  // Appendix property lines: hydrogen's dGf is its value at 1000 K.
  EXPECT_EQ(slice(lines, at + 17, 5),
            (std::vector<std::string>{
                "CH4, dGf=-17630.4, Tcrit=190.4, Pcrit=46, accfact=0.011",
                "H2O, dGf=-215696, Tcrit=647.3, Pcrit=221.2, accfact=0.344",
                "CO, dGf=-215697, Tcrit=132.9, Pcrit=35, accfact=0.066",
                "CO2, dGf=-418606, Tcrit=304.1, Pcrit=73.8, accfact=0.239",
                "H2, dGf=-14854.4, Tcrit=33, Pcrit=12.9, accfact=-0.216",
            }));

  // The R lines of the appendix set run straight into the heading of its
  // ideal-gas block.
  at += 22;
  EXPECT_EQ(lines[at].rfind("1, CH4, dGf0=-17630.4 J/gmol, Tr=5.2521", 0), 0u) << lines[at];
  EXPECT_EQ(lines[at + 4].rfind("5, H2, dGf0=-14854.4 J/gmol, Tr=30.303", 0), 0u) << lines[at + 4];
  EXPECT_EQ(lines[at + 5], "ideal gas equilibrium calculation results");
  EXPECT_EQ(lines[at + 6], "dGf0 at TK computed from data in Appendix A of PG&L 4th ed");
  EXPECT_EQ(lines[at + 7].rfind("iterations=", 0), 0u) << lines[at + 7];
  EXPECT_NE(lines[at + 7].find(", maxiter=10000, err="), std::string::npos) << lines[at + 7];
  EXPECT_EQ(lines[at + 8].rfind("CH4, dGf=-17630.4, y[1]=", 0), 0u) << lines[at + 8];
  EXPECT_NEAR(valueAfterLastEquals(lines[at + 8]), 0.0203, 0.0005) << lines[at + 8];

  // The 298.15 K listing: the stored DELGF of each species, hydrogen's 0.
  at = lineIndex(lines, "Gibbs energy of compounds at TK=298.15");
  ASSERT_GE(at, 0);
  EXPECT_EQ(slice(lines, at - 2, 2), (std::vector<std::string>{"", ""}));
  EXPECT_EQ(slice(lines, at + 1, 11),
            (std::vector<std::string>{
                "TK=298.15",
                "CH4, dGf=-50870",
                "H2O, dGf=-228800",
                "CO, dGf=-137400",
                "CO2, dGf=-394600",
                "H2, dGf=0",
                "",
                "",
                "Example 9-15, Aldane and Corvell ,'Intro to CHEN Thermodynamics, 3rd 3d', 1975 pp. 426",
                "CH4, H2O, CO, CO2, H2",
                "Calculate equilibrium from 500 to 1000K",
            }));
}

// The sweep: six blocks, 500 K to 1000 K, each with hydrogen's dGf at the
// block's temperature.
TEST(Demonstration, SweepFrom500To1000K) {
  DemoRun r = runDemo("sweep");
  setUpTables();
  int at = lineIndex(r.lines, "Calculate equilibrium from 500 to 1000K");
  ASSERT_GE(at, 0) << r.run.output;
  for (int J = 1; J <= 6; ++J) {
    int TK = 400 + 100 * J;
    SCOPED_TRACE(TK);
    std::vector<std::string> block = slice(r.lines, at + 1 + 11 * (J - 1), 11);
    ASSERT_EQ(block.size(), 11u);
    EXPECT_EQ(block[0], "TK=" + std::to_string(TK));
    EXPECT_EQ(block[1].rfind("iterations=", 0), 0u) << block[1];
    EXPECT_NE(block[1].find(", maxiter=10000, err="), std::string::npos) << block[1];
    EXPECT_EQ(block[6].rfind(formatText("H2, dGf=%g, lnPhiv=", {dGf0atTK(75, TK)}), 0), 0u)
        << block[6];
    EXPECT_EQ(block[9].rfind("Lambda/RT[3]=", 0), 0u) << block[9];
    EXPECT_EQ(block[10], "");
  }
  // The file ends with the last sweep block.
  EXPECT_EQ(static_cast<size_t>(at) + 1 + 6 * 11, r.lines.size());
}

TEST(Demonstration, MatchesTheKeptCopyByteForByte) {
  DemoRun r = runDemo("golden");
  std::string golden = readFileBytes(std::string(TAVU_TEST_DATA) + demoFile);
  ASSERT_FALSE(golden.empty());
  EXPECT_EQ(r.bytes, golden);
}

TEST(Demonstration, FileThatCannotBeCreatedEndsTheProgramBeforeTheDialogue) {
  std::string dir = makeScratchDir("uncreatable");
  // A directory of the file's name: opening it for writing fails even for
  // root, for whom a read-only directory would still be writable.
  std::filesystem::create_directory(dir + demoFile);
  RunResult run = runTavu(dir, "");
  EXPECT_EQ(run.exitStatus, 1);
  size_t at = run.output.find(banner);
  ASSERT_NE(at, std::string::npos) << run.output;
  EXPECT_EQ(run.output.substr(at + banner.size()),
            "\nFatal run-time error:\nbad file number (-1)\n\n\n\nPress Enter...\n");
  EXPECT_EQ(readFileBytes(dir + "/tavu.err"), "Fatal run-time error:\r\nbad file number (-1)\r\n");
}

}  // namespace
