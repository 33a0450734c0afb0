// The main program on the real binary: a data file and the two typed file
// names in, the results file and the console out.
#include <gtest/gtest.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "tests/support/driver_run.h"

namespace {

// Index of the first line equal to text, at or after from; -1 when none.
int lineIndex(const std::vector<std::string>& lines, const std::string& text, size_t from = 0) {
  for (size_t i = from; i < lines.size(); ++i)
    if (lines[i] == text) return static_cast<int>(i);
  return -1;
}

std::vector<std::string> linesStartingWith(const std::vector<std::string>& lines, const std::string& prefix) {
  std::vector<std::string> out;
  for (const std::string& line : lines)
    if (line.rfind(prefix, 0) == 0) out.push_back(line);
  return out;
}

const std::string model1 = "Ideal gas assumption-gas phase fugacities of unity";
const std::string model2 = "Ideal gas solution-gas phase fugacity from corresponding states correlation";

const std::vector<std::string> partsCtoG = {
    "elem[1]=6, element=C",
    "elem[2]=10, element=H",
    "elem[3]=17, element=O",
    "aik[1][k]= 1 4 0 ",
    "aik[2][k]= 0 2 1 ",
    "aik[3][k]= 1 0 1 ",
    "aik[4][k]= 1 0 2 ",
    "aik[5][k]= 0 2 0 ",
    "Element No., Element identifier, Amount of element in feed-gmol",
    "6, C, Ae[1]=2",
    "10, H, Ae[2]=14",
    "17, O, Ae[3]=3",
    "Data from Properties of Gases and Liquids, 4th ed. Appendix A",
    "i, icomp, mol formula, Tc-K, Pc-bar, accentric factor, dHf298-J/gmol, dGf298-J/gmol",
    "1, 116, CH4, 190.4, 46, 0.011, -74900, -50870",
    "2, 77, H2O, 647.3, 221.2, 0.344, -242000, -228800",
    "3, 97, CO, 132.9, 35, 0.066, -110600, -137400",
    "4, 99, CO2, 304.1, 73.8, 0.239, -393800, -394600",
    "5, 75, H2, 33, 12.9, -0.216, 0, 0",
    "Ideal gas Cp=CpA+CpB*T+CpC*T^2+CpD*T^3, J/gmol-K",
    "i, icomp, CpA, CpB, CpC, CpD",
    "1, 116, 19.25, 0.05213, 1.197e-005, -1.132e-008",
    "2, 77, 32.24, 0.001924, 1.055e-005, -3.596e-009",
    "3, 97, 30.87, -0.01285, 2.789e-005, -1.272e-008",
    "4, 99, 19.8, 0.07344, -5.602e-005, 1.715e-008",
    "5, 75, 27.14, 0.009274, -1.381e-005, 7.645e-009",
};

std::string exampleFile() { return readFileBytes(std::string(TAVU_EXAMPLES) + "/methane-steam.dat"); }

TEST(MainProgram, MethaneAndSteamExample) {
  DriverRun r = runWithData("methane-steam", exampleFile());
  ASSERT_EQ(r.run.exitStatus, 0) << r.run.output;
  std::vector<std::string> lines = crLfLines(r.results);
  ASSERT_FALSE(lines.empty());
  EXPECT_EQ(r.results.substr(r.results.size() - 4), "\r\n\r\n");

  // The echo of the data file, then the element, property and heat-capacity listings.
  int echo = lineIndex(lines, "Methane steam reforming: CH4 and H2O to CH4, H2O, CO, CO2 and H2");
  ASSERT_GE(echo, 0);
  std::vector<std::string> expectedEcho = {
      "Methane steam reforming: CH4 and H2O to CH4, H2O, CO, CO2 and H2",
      "Feed 2 gmol CH4 and 3 gmol H2O; 1 and 10 bar; 800, 1000 and 1200 K",
      "nP=2, Pinit=1 bar, Pinc=9",
      "nT=3, Tinit=800, Tinc=200",
      "nc=5",
      "icomp[1]=116, CH4, methane",
      "icomp[2]=77, H2O, water",
      "icomp[3]=97, CO, carbon monoxide",
      "icomp[4]=99, CO2, carbon dioxide",
      "icomp[5]=75, H2, hydrogen (equilibrium)",
      "gmol feed[1]=2",
      "gmol feed[2]=3",
      "gmol feed[3]=0",
      "gmol feed[4]=0",
      "gmol feed[5]=0",
  };
  expectedEcho.insert(expectedEcho.end(), partsCtoG.begin(), partsCtoG.end());
  std::vector<std::string> got(lines.begin() + echo,
                               lines.begin() + std::min(lines.size(), echo + expectedEcho.size()));
  EXPECT_EQ(got, expectedEcho);

  // The point at 1000 K and 1 bar, in both models.
  std::vector<std::string> heads = linesStartingWith(lines, "T=");
  ASSERT_EQ(heads.size(), 12u);
  EXPECT_EQ(heads[1], "T=1000 K, 726.85 C, P=1 bar, 0.986923 atm");
  EXPECT_EQ(heads[7], heads[1]);

  // The console ends with the closing line.
  const std::string closing = "Tavu gas phase equilibrium calculation finished\n";
  ASSERT_GE(r.run.output.size(), closing.size());
  EXPECT_EQ(r.run.output.substr(r.run.output.size() - closing.size()), closing);
}

// Whole results files kept from checked runs. Methane and steam: the
// element balances hold to the printed digits, methane falls with
// temperature and rises with pressure, and the 1000 K, 1 bar point agrees
// with the textbook. The isomers: one balance, amounts summing to the 1 gmol
// fed, one multiplier on both element lines.
TEST(MainProgram, ResultsFilesMatchTheKeptCopies) {
  const std::string data = TAVU_TEST_DATA;
  struct Case {
    const char* name;
    std::string dataFile;
    std::string results;
  };
  for (const Case& c : {Case{"golden-methane-steam", exampleFile(), data + "/methane-steam-results.txt"},
                        Case{"golden-isomers", readFileBytes(data + "/isomers.dat"),
                             data + "/isomers-results.txt"}}) {
    DriverRun r = runWithData(c.name, c.dataFile);
    EXPECT_EQ(r.run.exitStatus, 0) << c.name;
    EXPECT_EQ(r.results, readFileBytes(c.results)) << c.name;
  }
}

TEST(MainProgram, LfAndCrLfDataFilesGiveTheSameResults) {
  std::string crlf = exampleFile();
  std::string lf;
  for (char c : crlf)
    if (c != '\r') lf += c;
  DriverRun a = runWithData("crlf", crlf);
  DriverRun b = runWithData("lf", lf);
  EXPECT_EQ(a.run.exitStatus, 0);
  EXPECT_EQ(a.results, b.results);
}

// The blocks of one model, each a list of lines from its "T=" line to the
// blank line that ends it.
std::vector<std::vector<std::string>> blocksOf(const std::vector<std::string>& lines,
                                               const std::string& heading) {
  std::vector<std::vector<std::string>> blocks;
  int at = lineIndex(lines, heading);
  if (at < 0) return blocks;
  for (size_t i = static_cast<size_t>(at) + 1; i < lines.size(); ++i) {
    if (lines[i].rfind("****", 0) == 0) break;
    if (lines[i].rfind("T=", 0) != 0) continue;
    std::vector<std::string> block;
    while (i < lines.size() && !lines[i].empty()) block.push_back(lines[i++]);
    blocks.push_back(block);
  }
  return blocks;
}

// The last comma-separated field of each element line of a block.
std::vector<std::string> multipliers(const std::vector<std::string>& block) {
  std::vector<std::string> out;
  int at = lineIndex(block, "k, element[k], Ac[k], Lambda[k]/RT");
  if (at < 0) return out;
  for (size_t i = static_cast<size_t>(at) + 1; i < block.size(); ++i)
    out.push_back(block[i].substr(block[i].rfind(", ") + 2));
  return out;
}

TEST(MainProgram, PressuresOuterTemperaturesInnerInBothModels) {
  DriverRun r = runWithData("order", exampleFile());
  std::vector<std::string> lines = crLfLines(r.results);
  const std::vector<std::string> order = {
      "T=800 K, 526.85 C, P=1 bar, 0.986923 atm",  "T=1000 K, 726.85 C, P=1 bar, 0.986923 atm",
      "T=1200 K, 926.85 C, P=1 bar, 0.986923 atm", "T=800 K, 526.85 C, P=10 bar, 9.86923 atm",
      "T=1000 K, 726.85 C, P=10 bar, 9.86923 atm", "T=1200 K, 926.85 C, P=10 bar, 9.86923 atm",
  };
  for (const std::string& heading : {model1, model2}) {
    std::vector<std::string> heads;
    for (const auto& block : blocksOf(lines, heading)) heads.push_back(block[0]);
    EXPECT_EQ(heads, order) << heading;
  }
  // Each heading follows two empty lines and a row of 54 asterisks.
  int h = lineIndex(lines, model1);
  ASSERT_GE(h, 3);
  EXPECT_EQ(lines[h - 1], std::string(54, '*'));
  EXPECT_EQ(lines[h - 2], "");
  EXPECT_EQ(lines[h - 3], "");
}

// One component, or isomers: one element balance, and its multiplier on
// every element line.
TEST(MainProgram, OneMakeupGivesOneMultiplierOnEveryElementLine) {
  struct Case {
    const char* name;
    const char* nc;
    const char* icomp;
    const char* feed;
  };
  for (const Case& c : {Case{"methane", "1", "116", "1"}, Case{"isomers", "3", "531 532 533", "1 0 0"}}) {
    DriverRun r = runWithData(c.name, dataFile("1 1 0", "2 500 100", c.nc, c.icomp, c.feed));
    ASSERT_EQ(r.run.exitStatus, 0) << c.name << r.run.output;
    std::vector<std::string> lines = crLfLines(r.results);
    for (const std::string& heading : {model1, model2}) {
      auto blocks = blocksOf(lines, heading);
      ASSERT_EQ(blocks.size(), 2u) << c.name;
      for (const auto& block : blocks) {
        std::vector<std::string> m = multipliers(block);
        ASSERT_EQ(m.size(), 2u) << c.name;  // C and H
        EXPECT_EQ(m[0], m[1]) << c.name;
      }
    }
  }
}

// CO and CO2: their make-ups differ, so both balances go to the solver, and
// with two species they fix the amounts: 1 gmol each.
TEST(MainProgram, CarbonMonoxideAndDioxideGiveTwoBalances) {
  DriverRun r = runWithData("co-co2", dataFile("1 1 0", "1 800 0", "2", "97 99", "1 1"));
  ASSERT_EQ(r.run.exitStatus, 0) << r.run.output;
  std::vector<std::string> lines = crLfLines(r.results);
  auto blocks = blocksOf(lines, model1);
  ASSERT_EQ(blocks.size(), 1u);
  const auto& b = blocks[0];
  EXPECT_EQ(b[2], "i, molformula, dGf0[i], Phiv[i], nequil[i], y[i]");
  EXPECT_EQ(b[3].substr(b[3].size() - 8), ", 1, 0.5");
  EXPECT_EQ(b[4].substr(b[4].size() - 8), ", 1, 0.5");
  std::vector<std::string> m = multipliers(b);
  ASSERT_EQ(m.size(), 2u);
  EXPECT_NE(m[0], m[1]);
  EXPECT_EQ(b[6].rfind("1, C, 2, ", 0), 0u);
  EXPECT_EQ(b[7].rfind("2, O, 3, ", 0), 0u);
}

// Elements in element-number order, not formula order: D (8) before H (10).
TEST(MainProgram, DeuteriumIsListedBeforeHydrogen) {
  DriverRun r = runWithData("d-h", dataFile("1 1 0", "1 500 0", "2", "75 28", "1 1"));
  std::vector<std::string> lines = crLfLines(r.results);
  int at = lineIndex(lines, "elem[1]=8, element=D");
  ASSERT_GE(at, 0);
  EXPECT_EQ(lines[at + 1], "elem[2]=10, element=H");
  EXPECT_EQ(lines[at + 2], "aik[1][k]= 0 2 ");
  EXPECT_EQ(lines[at + 3], "aik[2][k]= 2 0 ");
  EXPECT_EQ(lines[at + 5], "8, D, Ae[1]=2");
  EXPECT_EQ(lines[at + 6], "10, H, Ae[2]=2");
}

// Methyl silane has no critical pressure: model 2 ends the run at its first
// point, and model 1 stays whole on disk.
TEST(MainProgram, AFailureInModel2LeavesModel1OnDisk) {
  DriverRun r = runWithData("silane", dataFile("1 1 0", "2 500 100", "1", "121", "1"));
  EXPECT_EQ(r.run.exitStatus, 1);
  EXPECT_NE(r.run.output.find("\nFatal run-time error:\nattempt to divide by 0\n\n"), std::string::npos)
      << r.run.output;
  std::vector<std::string> lines = crLfLines(r.results);
  EXPECT_EQ(blocksOf(lines, model1).size(), 2u);
  ASSERT_FALSE(lines.empty());
  EXPECT_EQ(lines.back(), model2);
  EXPECT_EQ(r.results.substr(r.results.size() - 2), "\r\n");
}

// Refused data files: the message, status 1, and the results file as it
// stood when the refusal came.
TEST(MainProgram, RefusedDataFiles) {
  struct Case {
    const char* name;
    std::string data;
    std::string message;
    std::string lastLine;  // of the results file
  };
  const std::string grid = "1 1 0";
  const std::vector<Case> cases = {
      {"compound-700", dataFile(grid, grid, "2", "116 700", "1 1"),
       "compound number 700 in the data file is outside 1 to 618 (icomp[2])", "icomp[1]=116, CH4, methane"},
      {"compound-0.5", dataFile(grid, grid, "1", "0.5", "1"),
       "compound number 0.5 in the data file is outside 1 to 618 (icomp[1])", "nc=1"},
      {"compound-619", dataFile(grid, grid, "1", "619", "1"),
       "compound number 619 in the data file is outside 1 to 618 (icomp[1])", "nc=1"},
      {"nc-0", dataFile(grid, grid, "0", "", ""),
       "nc=0 in the data file: the calculation needs at least one component", "nc=0"},
      {"nc-negative", dataFile(grid, grid, "-1", "116", "1"), "repetition count must not be negative", "nc=-1"},
      {"nc-huge", dataFile(grid, grid, "1e9", "116", "1"),
       "nc=1000000000 in the data file is more than 618, the number of compounds in the make-up table",
       "nc=1000000000"},
      {"empty", "", "the data file is empty: it must begin with two title lines",
       "Use the results of this program at your own risk."},
      {"one-line", "Only a title\n",
       "the data file ends after its first line: it must begin with two title lines", "Only a title"},
      {"list", "T1\nT2\nPressures\n1 {1, 2} 0\n",
       "Pinit in the data file is a list, but a number is expected there", "T2"},
      {"text", dataFile(grid, grid, "1", "116", "\"two\""),
       "feed[1] in the data file is a quoted text, but a number is expected there",
       "icomp[1]=116, CH4, methane"},
  };
  for (const Case& c : cases) {
    DriverRun r = runWithData(c.name, c.data);
    EXPECT_EQ(r.run.exitStatus, 1) << c.name;
    EXPECT_NE(r.run.output.find("\nFatal run-time error:\n" + c.message + "\n\n"), std::string::npos)
        << c.name << "\n" << r.run.output;
    std::vector<std::string> lines = crLfLines(r.results);
    // The header, then every line written before the refusal, then nothing.
    ASSERT_GE(lines.size(), 2u) << c.name;
    EXPECT_EQ(lines.front(), "Program to calculate gas phase composition of reacting") << c.name;
    size_t last = lines.size() - 1;
    while (last > 0 && lines[last].empty()) --last;
    EXPECT_EQ(lines[last], c.lastLine) << c.name;
  }
}

// Neither open is tested: a data file that cannot be opened fails at its
// first read, after the header is in the results file; a results file that
// cannot be created fails at once.
TEST(MainProgram, FilesThatCannotBeOpened) {
  std::string dir = makeScratchDir("unopened");
  RunResult run = runTavu(dir, "missing.dat\nresults.txt\n");
  EXPECT_EQ(run.exitStatus, 1);
  EXPECT_NE(run.output.find("\nFatal run-time error:\nbad file number (-1)\n\n"), std::string::npos);
  std::string results = readFileBytes(dir + "/results.txt");
  const std::string headerEnd = "Use the results of this program at your own risk.\r\n\r\n\r\n";
  ASSERT_GE(results.size(), headerEnd.size());
  EXPECT_EQ(results.substr(results.size() - headerEnd.size()), headerEnd);

  writeFileBytes(dir + "/data.dat", exampleFile());
  run = runTavu(dir, "data.dat\nno-such-dir/results.txt\n");
  EXPECT_EQ(run.exitStatus, 1);
  EXPECT_NE(run.output.find("\nFatal run-time error:\nbad file number (-1)\n\n"), std::string::npos);
}

// A results file that is the data file, by whatever name it is typed, is
// refused before it is created: the data file stays as it was, byte for
// byte, and the message names both.
TEST(MainProgram, AResultsFileThatIsTheDataFileIsRefused) {
  struct Case {
    const char* name;
    std::string resultsName;  // as typed at the second prompt
    const char* hardLink;     // made to data.dat first, when not null
    const char* symLink;
  };
  const std::vector<Case> cases = {
      {"same-name", "data.dat", nullptr, nullptr},
      {"dot-slash", "./data.dat", nullptr, nullptr},
      {"hard-link", "hard.dat", "hard.dat", nullptr},
      {"symbolic-link", "soft.dat", nullptr, "soft.dat"},
  };
  const std::string data = exampleFile();
  for (const Case& c : cases) {
    std::string dir = makeScratchDir(c.name);
    writeFileBytes(dir + "/data.dat", data);
    if (c.hardLink != nullptr) {
      ASSERT_EQ(link((dir + "/data.dat").c_str(), (dir + "/" + c.hardLink).c_str()), 0);
    }
    if (c.symLink != nullptr) {
      ASSERT_EQ(symlink("data.dat", (dir + "/" + c.symLink).c_str()), 0);
    }
    RunResult run = runTavu(dir, "data.dat\n" + c.resultsName + "\n");
    EXPECT_EQ(run.exitStatus, 1) << c.name;
    const std::string message =
        "the results file " + c.resultsName + " is the data file data.dat: choose another name";
    EXPECT_NE(run.output.find("\nFatal run-time error:\n" + message + "\n\n"), std::string::npos)
        << c.name << "\n" << run.output;
    EXPECT_TRUE(readFileBytes(dir + "/data.dat") == data) << c.name;
  }
}

// Methanol synthesis from CO and H2: the C and O balances are one equation.
// The O balance is dropped, so the Jacobian is not singular and every block
// is written; the O line shows 0.
TEST(MainProgram, DependentElementBalancesAreSolved) {
  DriverRun r = runWithData("methanol", dataFile("2 50 50", "2 500 100", "3", "97 75 117", "1.5 2.75 0.25"));
  ASSERT_EQ(r.run.exitStatus, 0) << r.run.output;
  EXPECT_EQ(r.run.output.find("pause"), std::string::npos);
  std::vector<std::string> lines = crLfLines(r.results);
  for (const std::string& heading : {model1, model2}) {
    auto blocks = blocksOf(lines, heading);
    ASSERT_EQ(blocks.size(), 4u) << heading;  // (50, 500), (50, 600), (100, 500), (100, 600)
    std::vector<double> yMethanol;
    for (const auto& b : blocks) {
      ASSERT_EQ(b.size(), 10u);
      EXPECT_EQ(b[5].rfind("3, CH4O, ", 0), 0u);
      yMethanol.push_back(std::stod(b[5].substr(b[5].rfind(", ") + 2)));
      EXPECT_EQ(b[7].rfind("1, C, 1.75, ", 0), 0u);
      EXPECT_EQ(b[8].rfind("2, H, 6.5, ", 0), 0u);
      EXPECT_EQ(b[9], "3, O, 1.75, 0");
      std::vector<std::string> m = multipliers(b);
      EXPECT_NE(m[0], "0");
      EXPECT_NE(m[1], "0");
    }
    EXPECT_LT(yMethanol[1], yMethanol[0]) << heading;  // falls with temperature
    EXPECT_LT(yMethanol[3], yMethanol[2]) << heading;
    EXPECT_GT(yMethanol[2], yMethanol[0]) << heading;  // rises with pressure
    EXPECT_GT(yMethanol[3], yMethanol[1]) << heading;
  }
}

}  // namespace
