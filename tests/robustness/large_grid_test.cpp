// Large grids on the real binary: every block of both models reaches the
// disk, in order, and the memory the program needs does not grow with the
// number of points (each block is formatted, appended and let go).
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "platform/format.h"
#include "tests/support/run_program.h"

namespace {

#if defined(__SANITIZE_ADDRESS__)
constexpr bool sanitized = true;  // slower, and freed memory is held in quarantine
#else
constexpr bool sanitized = false;
#endif

// Ten C, H, O species of methane steam reforming and its by-products:
// methane, water, CO, CO2, hydrogen, ethane, ethylene, acetylene, methanol,
// formaldehyde; fed 2 gmol methane and 3 gmol water.
const std::string components = "116 77 97 99 75 168 155 140 117 109";
const std::string feeds = "2 3 0 0 0 0 0 0 0 0";

struct Grid {
  int nP;
  double Pinit, Pinc;
  int nT;
  double Tinit, Tinc;
};

std::string dataFile(const Grid& g) {
  return formatText("Methane steam reforming with by-products\r\n%d x %d points\r\n", {g.nP, g.nT}) +
         "Pressures: nP, Pinit, Pinc\r\n" + formatText("%d %g %g\r\n", {g.nP, g.Pinit, g.Pinc}) +
         "Temperatures: nT, Tinit, Tinc\r\n" + formatText("%d %g %g\r\n", {g.nT, g.Tinit, g.Tinc}) +
         "Components\r\n10\r\nCompound numbers\r\n" + components + "\r\nFeed, gmol\r\n" + feeds + "\r\n";
}

// The opening line of every block of one model, in the order of the grid.
std::vector<std::string> blockOpenings(const Grid& g) {
  std::vector<std::string> lines;
  for (int iP = 1; iP <= g.nP; ++iP) {
    double P = g.Pinit + (iP - 1) * g.Pinc;
    for (int iT = 1; iT <= g.nT; ++iT) {
      double T = g.Tinit + (iT - 1) * g.Tinc;
      lines.push_back(formatText("T=%g K, %g C, P=%g bar, %g atm", {T, T - 273.15, P, P / 1.01325}));
    }
  }
  return lines;
}

// The lines of the results file that open a block, in file order.
std::vector<std::string> blockOpeningsIn(const std::string& results) {
  std::vector<std::string> lines;
  size_t at = 0;
  while ((at = results.find("\r\nT=", at)) != std::string::npos) {
    size_t start = at + 2;
    size_t end = results.find("\r\n", start);
    lines.push_back(results.substr(start, end - start));
    at = end;
  }
  return lines;
}

struct GridRun {
  RunResult run;
  std::string results;
  long peakKilobytes = 0;  // peak resident size of the program
};

GridRun runGrid(const std::string& name, const Grid& g) {
  std::string dir = makeScratchDir(name);
  writeFileBytes(dir + "/grid.dat", dataFile(g));
  GridRun r;
  r.run = runProgram(PEAK_RSS, dir, "grid.dat\ngrid.txt\n", {".peak", tavuBinary()}, 1200);
  r.results = readFileBytes(dir + "/grid.txt");
  r.peakKilobytes = std::atol(readFileBytes(dir + "/.peak").c_str());
  return r;
}

void expectEveryBlock(const GridRun& r, const Grid& g) {
  ASSERT_EQ(r.run.exitStatus, 0) << r.run.output;
  EXPECT_NE(r.run.output.find("Tavu gas phase equilibrium calculation finished\n"), std::string::npos);
  std::vector<std::string> oneModel = blockOpenings(g);
  std::vector<std::string> expected = oneModel;
  expected.insert(expected.end(), oneModel.begin(), oneModel.end());
  std::vector<std::string> found = blockOpeningsIn(r.results);
  EXPECT_EQ(found.size(), 2u * static_cast<size_t>(g.nP) * static_cast<size_t>(g.nT));
  EXPECT_EQ(found, expected);
  // Each block is whole: its ten species and three elements, then the blank
  // line that closes it.
  size_t model2 = r.results.find("Ideal gas solution-gas phase fugacity from corresponding states");
  ASSERT_NE(model2, std::string::npos);
  EXPECT_EQ(blockOpeningsIn(r.results.substr(0, model2)).size(), oneModel.size());
  size_t ends = 0;
  for (size_t at = r.results.find("\r\n3, O, "); at != std::string::npos;
       at = r.results.find("\r\n3, O, ", at + 1)) {
    size_t lineEnd = r.results.find("\r\n", at + 2);
    ASSERT_NE(lineEnd, std::string::npos);
    EXPECT_EQ(r.results.compare(lineEnd, 4, "\r\n\r\n"), 0);
    ++ends;
  }
  EXPECT_EQ(ends, found.size());
  EXPECT_EQ(r.results.compare(r.results.size() - 4, 4, "\r\n\r\n"), 0);
}

TEST(LargeGrid, EveryBlockReachesTheDiskAndMemoryStaysFlat) {
  Grid small{10, 1, 5, 10, 600, 100};
  Grid large{40, 1, 1.25, 40, 600, 25};
  if (sanitized) large = Grid{6, 1, 8, 6, 600, 200};
  GridRun first = runGrid("grid-small", small);
  expectEveryBlock(first, small);
  GridRun second = runGrid("grid-large", large);
  expectEveryBlock(second, large);
  if (!sanitized) {
    // 3200 blocks against 200: a few hundred bytes kept per block would
    // show as a megabyte here.
    EXPECT_GT(first.peakKilobytes, 0);
    EXPECT_LE(second.peakKilobytes - first.peakKilobytes, 512)
        << "peak resident size " << first.peakKilobytes << " kB for 10 x 10, "
        << second.peakKilobytes << " kB for 40 x 40";
  }
}

}  // namespace
