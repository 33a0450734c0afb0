// The example data files under examples/ on the real binary: each runs to
// the end with every block converged, echoes its two title lines, and writes
// the results file kept beside this test.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "tests/support/driver_run.h"

namespace {

// The value after "name=" in a line, up to the next comma.
std::string fieldAfter(const std::string& line, const std::string& name) {
  size_t at = line.find(name + "=");
  if (at == std::string::npos) return "";
  at += name.size() + 1;
  return line.substr(at, line.find(',', at) - at);
}

// The first two lines of a data file, without their line ends.
std::vector<std::string> titleLines(const std::string& data) {
  std::vector<std::string> titles;
  size_t start = 0;
  while (titles.size() < 2 && start < data.size()) {
    size_t end = data.find('\n', start);
    std::string line = data.substr(start, end - start);
    if (!line.empty() && line.back() == '\r') line.pop_back();
    titles.push_back(line);
    start = end == std::string::npos ? data.size() : end + 1;
  }
  return titles;
}

TEST(Examples, RunWithEveryBlockConvergedAndKeepTheirResults) {
  // Methane and steam; ammonia, where the two models part at high pressure;
  // methanol, whose C and O balances are one; nitric oxide in hot air, with
  // NO2 a trace; the water-gas shift, whose ideal gas amounts are the same
  // at every pressure; and four C8H10 isomers, one balance.
  for (const char* name : {"methane-steam", "ammonia-synthesis", "methanol-synthesis", "nitric-oxide-air",
                           "water-gas-shift", "xylene-isomers"}) {
    const std::string data = readFileBytes(std::string(TAVU_EXAMPLES) + "/" + name + ".dat");
    ASSERT_FALSE(data.empty()) << name;
    DriverRun r = runWithData(std::string("example-") + name, data);
    EXPECT_EQ(r.run.exitStatus, 0) << name << "\n" << r.run.output;
    std::vector<std::string> lines = crLfLines(r.results);

    // The title lines stand right before the pressure grid's echo.
    int grid = -1;
    for (size_t i = 0; i < lines.size() && grid < 0; ++i)
      if (lines[i].rfind("nP=", 0) == 0) grid = static_cast<int>(i);
    ASSERT_GE(grid, 2) << name;
    EXPECT_EQ(std::vector<std::string>(lines.begin() + grid - 2, lines.begin() + grid), titleLines(data))
        << name;

    // A block for every point of the grid in both models, each converged.
    const int nP = std::stoi(fieldAfter(lines[grid], "nP"));
    const int nT = std::stoi(fieldAfter(lines[grid + 1], "nT"));
    std::vector<std::string> residuals;
    for (const std::string& line : lines)
      if (line.rfind("iter=", 0) == 0) residuals.push_back(fieldAfter(line, "L1norm(f)"));
    EXPECT_EQ(residuals.size(), static_cast<size_t>(2 * nP * nT)) << name;
    for (const std::string& residual : residuals) {
      const double err = std::stod(residual);
      EXPECT_TRUE(err <= 1e-08) << name << ": L1norm(f)=" << residual;
    }

    EXPECT_EQ(r.results, readFileBytes(std::string(TAVU_TEST_DATA) + "/" + name + "-results.txt")) << name;
  }
}

}  // namespace
