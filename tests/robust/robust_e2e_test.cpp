// Grids with points where the damped Newton iteration does not converge, on
// the real binary: every block of both models is written, converged, with
// its element balances met.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "tests/support/driver_run.h"

namespace {

// Fields of a comma-separated line.
std::vector<std::string> fields(const std::string& line) {
  std::vector<std::string> out;
  size_t start = 0;
  for (;;) {
    size_t comma = line.find(", ", start);
    out.push_back(
        line.substr(start, comma == std::string::npos ? std::string::npos : comma - start));
    if (comma == std::string::npos) return out;
    start = comma + 2;
  }
}

// One point block of the results file as numbers.
struct Block {
  std::string heading;  // "T=... atm"
  double iter = 0, err = 0;
  std::vector<double> nequil, y;
  std::vector<double> Ae;
};

std::vector<Block> blocks(const std::string& results, int nc, int nelem) {
  std::vector<std::string> ls = crLfLines(results);
  std::vector<Block> out;
  for (size_t i = 0; i + 3 + nc + nelem < ls.size(); ++i) {
    if (ls[i].rfind("T=", 0) != 0) continue;
    Block b;
    b.heading = ls[i];
    const std::string& it = ls[i + 1];  // iter=%d, L1norm(f)=%g
    b.iter = std::atof(it.c_str() + 5);
    b.err = std::atof(it.c_str() + it.find("L1norm(f)=") + 10);
    for (int s = 0; s < nc; ++s) {
      std::vector<std::string> f = fields(ls[i + 3 + s]);
      b.nequil.push_back(std::atof(f[4].c_str()));
      b.y.push_back(std::atof(f[5].c_str()));
    }
    for (int k = 0; k < nelem; ++k)
      b.Ae.push_back(std::atof(fields(ls[i + 4 + nc + k])[2].c_str()));
    out.push_back(b);
  }
  return out;
}

// Every block converged; the element balances from the printed amounts
// (six digits) hold to their precision.
void expectAllConverged(const std::vector<Block>& bs, const std::vector<std::vector<double>>& aik,
                        size_t expectedBlocks) {
  ASSERT_EQ(bs.size(), expectedBlocks);
  for (const Block& b : bs) {
    EXPECT_LE(b.err, 1e-08) << b.heading;
    for (size_t k = 0; k < b.Ae.size(); ++k) {
      double sum = 0;
      for (size_t i = 0; i < aik.size(); ++i) sum += aik[i][k] * b.nequil[i];
      EXPECT_NEAR(sum, b.Ae[k], 1e-5 * b.Ae[k] + 1e-12) << b.heading << " element " << k + 1;
    }
    for (double n : b.nequil) EXPECT_GT(n, 0) << b.heading;
  }
}

const std::string finished = "Tavu gas phase equilibrium calculation finished\n";

TEST(RobustGrid, MethaneAndSteamAt500KFrom2To20Bar) {
  DriverRun r = runWithData("methane-steam-500",
                            dataFile("19 2 1", "1 500 0", "5", "116 77 97 99 75", "2 3 0 0 0"));
  ASSERT_EQ(r.run.exitStatus, 0) << r.run.output;
  EXPECT_NE(r.run.output.find(finished), std::string::npos);
  // Columns C, H, O.
  std::vector<Block> bs = blocks(r.results, 5, 3);
  expectAllConverged(bs, {{1, 4, 0}, {0, 2, 1}, {1, 0, 1}, {1, 0, 2}, {0, 2, 0}}, 38);
  int finishedByTheRobustSolve = 0;
  for (const Block& b : bs) finishedByTheRobustSolve += b.iter > 1000;
  EXPECT_GE(finishedByTheRobustSolve, 20);
  // 10 bar, ideal gas.
  const Block& b = bs[8];
  ASSERT_EQ(b.heading, "T=500 K, 226.85 C, P=10 bar, 9.86923 atm");
  const std::vector<double> expected = {0.3959, 0.5928, 2.76e-7, 0.00225, 0.0090};
  for (size_t i = 0; i < 5; ++i) EXPECT_NEAR(b.y[i] / expected[i], 1, 1e-3) << "species " << i + 1;
}

TEST(RobustGrid, EighteenSpeciesOn20PressuresAnd8Temperatures) {
  DriverRun r = runWithData(
      "eighteen", dataFile("20 1 1", "8 500 100", "18",
                           "116 168 155 140 206 194 258 259 236 75 77 97 99 117 56 80 109 170",
                           "1 0.5 0 0 0.2 0 0 0 0 0 2 0 0 0 0.5 0 0 0"));
  ASSERT_EQ(r.run.exitStatus, 0) << r.run.output;
  // Columns C, H, N, O.
  const std::vector<std::vector<double>> aik = {
      {1, 4, 0, 0},  {2, 6, 0, 0},  {2, 4, 0, 0}, {2, 2, 0, 0}, {3, 8, 0, 0}, {3, 6, 0, 0},
      {4, 10, 0, 0}, {4, 10, 0, 0}, {4, 8, 0, 0}, {0, 2, 0, 0}, {0, 2, 0, 1}, {1, 0, 0, 1},
      {1, 0, 0, 2},  {1, 4, 0, 1},  {0, 0, 2, 0}, {0, 3, 1, 0}, {1, 2, 0, 1}, {2, 6, 0, 1}};
  std::vector<Block> bs = blocks(r.results, 18, 4);
  expectAllConverged(bs, aik, 320);
  for (const Block& b : bs) EXPECT_GT(b.iter, 1000) << b.heading;
}

TEST(RobustGrid, AirAt1500And2500K) {
  DriverRun r = runWithData(
      "air", dataFile("1 1 0", "2 1500 1000", "5", "56 59 54 55 57", "0.79 0.21 0 0 0"));
  ASSERT_EQ(r.run.exitStatus, 0) << r.run.output;
  std::vector<Block> bs = blocks(r.results, 5, 2);  // N, O
  expectAllConverged(bs, {{2, 0}, {0, 2}, {1, 1}, {1, 2}, {2, 1}}, 4);
  for (const Block& b : bs) EXPECT_GT(b.iter, 1000) << b.heading;
}

// Nitrogen dioxide fed alone with nitric oxide: the first point used to end
// the run with "may only take log of a positive number"; now every point of
// both models is written and the run ends normally.
TEST(RobustGrid, ATraceAmountNoLongerEndsTheRun) {
  DriverRun r = runWithData("no2-no", dataFile("2 13 7", "3 300 100", "2", "55 54", "5 0"));
  ASSERT_EQ(r.run.exitStatus, 0) << r.run.output;
  EXPECT_EQ(r.run.output.find("Fatal run-time error"), std::string::npos);
  EXPECT_NE(r.run.output.find(finished), std::string::npos);
  std::vector<Block> bs = blocks(r.results, 2, 2);
  expectAllConverged(bs, {{1, 2}, {1, 1}}, 12);
  EXPECT_EQ(bs.back().heading, "T=500 K, 226.85 C, P=20 bar, 19.7385 atm");
  for (const Block& b : bs) EXPECT_LT(b.nequil[1], 1e-12) << b.heading;
}

// Nitrogen and ammonia among the species, but no nitrogen in the feed: the
// damped Newton iteration never converges; every point is solved with both
// of them down at amounts that count in no balance.
TEST(RobustGrid, SpeciesOfAnElementMissingFromTheFeed) {
  DriverRun r = runWithData(
      "no-nitrogen", dataFile("2 1 9", "2 600 400", "7", "116 77 97 99 75 56 80", "2 3 0 0 0 0 0"));
  ASSERT_EQ(r.run.exitStatus, 0) << r.run.output;
  // Columns C, H, N, O.
  std::vector<Block> bs = blocks(r.results, 7, 4);
  expectAllConverged(bs,
                     {{1, 4, 0, 0},
                      {0, 2, 0, 1},
                      {1, 0, 0, 1},
                      {1, 0, 0, 2},
                      {0, 2, 0, 0},
                      {0, 0, 2, 0},
                      {0, 3, 1, 0}},
                     8);
  for (const Block& b : bs) {
    EXPECT_GT(b.iter, 1000) << b.heading;
    EXPECT_EQ(b.nequil[5], 1e-300) << b.heading;
    EXPECT_GE(b.nequil[6], 1e-300) << b.heading;
    EXPECT_LE(b.nequil[6], 1e-100) << b.heading;
  }
}

// A pressure or a temperature of 0 or below still ends the run at the point
// where it is met, with the blocks before it on disk.
TEST(RobustGrid, BadPressuresAndTemperaturesStillEndTheRun) {
  struct Case {
    const char* name;
    std::string pressures, temperatures;
    size_t blocksWritten;
  };
  const std::vector<Case> cases = {
      {"pressure-0", "2 10 -10", "1 500 0", 1},
      {"pressure-negative", "2 5 -10", "1 500 0", 1},
      {"temperature-0", "1 10 0", "2 500 -500", 1},
      {"temperature-negative", "1 10 0", "2 500 -600", 1},
  };
  for (const Case& c : cases) {
    DriverRun r = runWithData(
        c.name, dataFile(c.pressures, c.temperatures, "5", "116 77 97 99 75", "2 3 0 0 0"));
    EXPECT_EQ(r.run.exitStatus, 1) << c.name;
    EXPECT_NE(
        r.run.output.find("\nFatal run-time error:\nmay only take log of a positive number\n\n"),
        std::string::npos)
        << c.name << "\n"
        << r.run.output;
    std::vector<Block> bs = blocks(r.results, 5, 3);
    ASSERT_EQ(bs.size(), c.blocksWritten) << c.name;
    EXPECT_LE(bs[0].err, 1e-08) << c.name;
  }
}

}  // namespace
