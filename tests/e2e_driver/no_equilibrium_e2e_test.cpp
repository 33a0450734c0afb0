// Data files whose grid has nothing to solve, or a point without an
// equilibrium, on the real binary: the run ends on the fatal-error path
// with a message that says why, and the results file ends with the last
// whole block (or listing, or model heading) written before that point.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "tests/support/driver_run.h"

namespace {

const std::string model1 = "Ideal gas assumption-gas phase fugacities of unity";
const std::string model2 =
    "Ideal gas solution-gas phase fugacity from corresponding states correlation";
const std::string methaneSteam = "116 77 97 99 75";
const std::string lastHeatCapacityLine = "5, 75, 27.14, 0.009274, -1.381e-005, 7.645e-009";

struct Case {
  const char* name;
  std::string pressures, temperatures, nc, icomp, feed;
  // The message, or its start and its end around the value of L1norm(f),
  // which must be above 1e-08 or not a number (of either sign: which one a
  // not-a-number carries through the arithmetic is not fixed).
  std::string messageStart;
  std::string messageEnd;  // empty when the message is given whole
  std::vector<std::string> headings;  // the first line of every block written
  std::string lastLine;               // "" where the file ends with a whole block
};

// The message of the fatal-error path on the console: the text between its
// heading and the two line ends after it.
std::string fatalMessage(const std::string& output) {
  const std::string heading = "\nFatal run-time error:\n";
  size_t start = output.find(heading);
  if (start == std::string::npos) return "(no fatal error)";
  start += heading.size();
  return output.substr(start, output.find("\n\n", start) - start);
}

size_t countStartingWith(const std::vector<std::string>& lines, const std::string& prefix) {
  size_t count = 0;
  for (const std::string& line : lines) count += line.rfind(prefix, 0) == 0;
  return count;
}

void expectEndBeforeThePoint(const Case& c) {
  DriverRun r = runWithData(c.name, dataFile(c.pressures, c.temperatures, c.nc, c.icomp, c.feed));
  EXPECT_EQ(r.run.exitStatus, 1) << r.run.output;
  std::string message = fatalMessage(r.run.output);
  if (c.messageEnd.empty()) {
    EXPECT_EQ(message, c.messageStart);
  } else {
    ASSERT_EQ(message.rfind(c.messageStart, 0), 0u) << message;
    ASSERT_GT(message.size(), c.messageStart.size() + c.messageEnd.size()) << message;
    EXPECT_EQ(message.substr(message.size() - c.messageEnd.size()), c.messageEnd) << message;
    const size_t valueLength = message.size() - c.messageStart.size() - c.messageEnd.size();
    std::string value = message.substr(c.messageStart.size(), valueLength);
    EXPECT_FALSE(std::strtod(value.c_str(), nullptr) <= 1e-08) << message;
  }

  std::vector<std::string> lines = crLfLines(r.results);
  ASSERT_FALSE(lines.empty());
  EXPECT_EQ(lines.back(), c.lastLine);
  const size_t nc = countStartingWith(lines, "icomp["), nelem = countStartingWith(lines, "elem[");
  std::vector<std::string> headings;
  for (size_t i = 0; i < lines.size(); ++i) {
    if (lines[i].rfind("T=", 0) != 0) continue;
    headings.push_back(lines[i]);
    // Every block written is whole and converged: its heading, iter and
    // error, the species lines and the element lines, then a blank line.
    const size_t end = i + 3 + nc + 1 + nelem;
    ASSERT_LT(end, lines.size()) << lines[i];
    EXPECT_EQ(lines[end], "") << lines[i];
    const size_t at = lines[i + 1].find("L1norm(f)=");
    ASSERT_NE(at, std::string::npos) << lines[i + 1];
    EXPECT_LE(std::strtod(lines[i + 1].c_str() + at + 10, nullptr), 1e-08) << lines[i + 1];
  }
  EXPECT_EQ(headings, c.headings);
}

TEST(NoEquilibrium, TheRunEndsBeforeThePointWithAMessage) {
  const std::vector<Case> cases = {
      {"all-zero-feed", "1 1 0", "1 1000 0", "5", methaneSteam, "0 0 0 0 0",
       "the feed holds nothing: every element total Ae[k] is 0 gmol", "", {},
       lastHeatCapacityLine},
      {"negative-carbon", "1 1 0", "1 1000 0", "2", "116 77", "-2 3",
       "the feed gives element C a total of -2 gmol (Ae[1]): an element total must be finite "
       "and not negative",
       "", {}, "2, 77, 32.24, 0.001924, 1.055e-005, -3.596e-009"},
      {"methane-1e308", "1 1 0", "1 1000 0", "5", methaneSteam, "1e308 0 0 0 0",
       "the feed gives element H a total of inf gmol (Ae[2]): an element total must be finite "
       "and not negative",
       "", {}, lastHeatCapacityLine},
      {"carbon-monoxide-1e308", "1 1 0", "1 1000 0", "2", "97 99", "1e308 0",
       "no equilibrium found at T=1000 K, P=1 bar in the ideal gas model: L1norm(f)=",
       " is above 1e-008", {}, model1},
      {"pressure-step-1e99999", "2 1 1e99999", "1 1000 0", "5", methaneSteam, "2 3 0 0 0",
       "no equilibrium found at T=1000 K, P=-nan bar in the ideal gas model: L1norm(f)=",
       " is not a number (the pressure of the point is not a finite number)", {}, model1},
      {"temperature-1e6", "1 1 0", "2 1000 999000", "5", methaneSteam, "2 3 0 0 0",
       "no equilibrium found at T=1e+006 K, P=1 bar in the ideal gas model: L1norm(f)=",
       " is above 1e-008", {"T=1000 K, 726.85 C, P=1 bar, 0.986923 atm"}, ""},
      {"temperature-0.001-corresponding-states", "1 1 0", "2 0.001 999.999", "5", methaneSteam,
       "2 3 0 0 0",
       "no equilibrium found at T=0.001 K, P=1 bar in the corresponding states model: "
       "L1norm(f)=",
       " is above 1e-008",
       {"T=0.001 K, -273.149 C, P=1 bar, 0.986923 atm",
        "T=1000 K, 726.85 C, P=1 bar, 0.986923 atm"},
       model2},
      {"pressure-1e300-corresponding-states", "1 1e300 0", "2 1000 100", "5", methaneSteam,
       "2 3 0 0 0",
       "no equilibrium found at T=1000 K, P=1e+300 bar in the corresponding states model: "
       "L1norm(f)=",
       " is above 1e-008",
       {"T=1000 K, 726.85 C, P=1e+300 bar, 9.86923e+299 atm",
        "T=1100 K, 826.85 C, P=1e+300 bar, 9.86923e+299 atm"},
       model2},
      {"feeds-1e200-and-1e-200", "1 1 0", "1 1000 0", "5", methaneSteam, "1e200 1e-200 0 0 0",
       "no equilibrium found at T=1000 K, P=1 bar in the ideal gas model: L1norm(f)=",
       " is above 1e-008", {}, model1},
      {"pressures-infinite", "1e400 1 0", "1 1000 0", "5", methaneSteam, "2 3 0 0 0",
       "nP=inf in the data file is not a finite number of pressures", "", {},
       "nP=inf, Pinit=1 bar, Pinc=0"},
      // 400 nines are inf, and 10^-999 is 0: their product is not a number.
      {"temperatures-not-a-number", "1 1 0", std::string(400, '9') + "e-999 1000 0", "5",
       methaneSteam, "2 3 0 0 0",
       "nT=-nan in the data file is not a finite number of temperatures", "", {},
       "nT=-nan, Tinit=1000, Tinc=0"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    expectEndBeforeThePoint(c);
  }
}

}  // namespace
