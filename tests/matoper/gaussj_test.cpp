// GAUSSJ and the in-place eliminations: solutions and inverses, the
// singular-matrix notices, and bit-for-bit agreement with the plain
// transcription in reference_gaussj.cpp.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <string>
#include <utility>
#include <vector>

#include "matoper/matoper.h"
#include "platform/arith.h"
#include "platform/console.h"
#include "platform/fatal.h"
#include "reference_gaussj.h"
#include "tests/support/fatal_capture.h"

namespace {

const double nan = std::numeric_limits<double>::quiet_NaN();
const std::string pause1 = "pause 1 in GAUSSJ- singular matrix\n";
const std::string pause2 = "pause 2 in GAUSSJ- singular matrix\n";

// What the console shows, one "line\n" per used screen line.
std::string screenText() {
  std::string out;
  const ScreenModel& s = consoleScreen();
  for (int l = 1; l <= s.usedLines(); ++l) out += s.line(l) + "\n";
  return out;
}

// Element by element, telling -0.0 from 0.0; a NaN wanted accepts any NaN.
void expectMatrixBits(const Matrix& got, const Matrix& want) {
  ASSERT_EQ(got.size(), want.size());
  for (size_t r = 0; r < want.size(); ++r) {
    ASSERT_EQ(got[r].size(), want[r].size()) << "row " << r + 1;
    for (size_t c = 0; c < want[r].size(); ++c) {
      if (std::isnan(want[r][c]))
        EXPECT_TRUE(std::isnan(got[r][c])) << "at (" << r + 1 << "," << c + 1 << ")";
      else
        EXPECT_TRUE(sameBits(got[r][c], want[r][c]))
            << "at (" << r + 1 << "," << c + 1 << "): got " << got[r][c] << " want " << want[r][c];
    }
  }
}

// Every bit, NaN signs and payloads included.
void expectSameBitsStrict(const Matrix& got, const Matrix& want) {
  ASSERT_EQ(got.size(), want.size());
  for (size_t r = 0; r < want.size(); ++r) {
    ASSERT_EQ(got[r].size(), want[r].size());
    for (size_t c = 0; c < want[r].size(); ++c)
      EXPECT_TRUE(sameBits(got[r][c], want[r][c])) << "at (" << r + 1 << "," << c + 1 << ")";
  }
}

class Gaussj : public ::testing::Test {
 protected:
  void SetUp() override {
    setFatalHandler(throwFatalError);
    consoleClear();
  }
  void TearDown() override { setFatalHandler(nullptr); }
};

struct SolveCase {
  const char* what;
  Matrix a, b, want;
  std::string notices;
};

TEST_F(Gaussj, SolvesAndInverts) {
  const SolveCase cases[] = {
      // The solution is 5 * (1/3); 5/3 would end in ...667.
      {"order 1", {{3}}, {{5}}, {{0.3333333333333333, 1.6666666666666665}}, ""},
      // Pivots at (2,1) then (2,2); one row and one column interchange.
      {"zero in the corner", {{0, 2}, {4, 1}}, {{4}, {9}}, {{-0.125, 0.25, 1.75}, {0.5, 0, 2}}, ""},
      // The last of the three 7s, at (2,2), is the first pivot; taking the
      // first one would give 1.2142857142857142 and -0.5.
      {"equal magnitudes",
       {{7, 3}, {7, 7}},
       {{7}, {5}},
       {{0.25, -0.10714285714285714, 1.2142857142857144}, {-0.25, 0.25, -0.5000000000000002}},
       ""},
      {"diagonal", {{2, 0}, {0, 2}}, {{1}, {1}}, {{0.5, 0, 0.5}, {0, 0.5, 0.5}}, ""},
      // The zero at (1,1) is taken first, then displaced by both 1s.
      {"permutation", {{0, 1}, {1, 0}}, {{3}, {7}}, {{0, 1, 7}, {1, 0, 3}}, ""},
      // Singular only up to rounding: the second pivot is 2^-51, no notice.
      {"rounding-singular",
       {{-3, 5}, {-3, 5}},
       {{1}, {5}},
       {{2251799813685248, -2251799813685248, -9007199254740992},
        {1351079888211149, -1351079888211148.8, -5404319552844595}},
       ""},
      // A NaN is never the pivot: the 2 at (1,2) is. Step 2 then finds only
      // the NaN at (1,1) and repeats (1,2) with the rows exchanged back.
      {"NaN in the corner", {{nan, 2}, {1, 1}}, {{1}, {1}}, {{nan, 1, 1}, {nan, -2, -1}}, ""},
      // Step 2 finds only NaN candidates and repeats (3,1); step 3 then
      // meets column 1 counted twice in each of the three searched rows.
      {"NaN candidates in a later step",
       {{1, nan, nan}, {2, nan, nan}, {4, 1, 1}},
       {{1}, {1}, {1}},
       {{nan, nan, 1, 1}, {nan, nan, 2, 1}, {nan, nan, 4, 1}},
       pause1 + pause1 + pause1},
      // Every candidate of the first step is NaN: the search starts from
      // (1,1), which is kept; its NaN reciprocal does not end the program.
      {"NaN everywhere", {{nan, nan}, {nan, nan}}, {{1}, {2}}, {{nan, nan, nan}, {nan, nan, nan}},
       pause2 + pause2},
      {"order 0", {}, {}, {}, ""},
  };
  for (const SolveCase& c : cases) {
    SCOPED_TRACE(c.what);
    consoleClear();
    Matrix a = c.a, b = c.b;
    Matrix got = GAUSSJ(static_cast<int>(c.a.size()), a, 1, b);
    expectMatrixBits(got, c.want);
    EXPECT_EQ(screenText(), c.notices);
    // The caller's matrices are left as they were.
    expectMatrixBits(a, c.a);
    expectMatrixBits(b, c.b);
  }
}

TEST_F(Gaussj, ReadsOnlyTheFirstRightHandColumnAndIgnoresM) {
  Matrix got = GAUSSJ(2, {{0, 2}, {4, 1}}, 7, {{4, 100}, {9, 200}});
  expectMatrixBits(got, {{-0.125, 0.25, 1.75}, {0.5, 0, 2}});
}

struct FatalCase {
  const char* what;
  Matrix a, b;
  std::string notices;
};

TEST_F(Gaussj, ExactZeroPivotEndsTheProgramAfterTheNotice) {
  const FatalCase cases[] = {
      // First pivot the 4 at (2,2); the only candidate left is exactly 0.
      {"rank one", {{1, 2}, {2, 4}}, {{1}, {2}}, pause2},
      // The first step chooses the zero at (2,2).
      {"all zero", {{0, 0}, {0, 0}}, {{3}, {4}}, pause2},
      {"negative zero", {{-0.0}}, {{1}}, pause2},
  };
  for (const FatalCase& c : cases) {
    SCOPED_TRACE(c.what);
    consoleClear();
    std::string message = fatalMessageOf([&] { GAUSSJ(static_cast<int>(c.a.size()), c.a, 1, c.b); });
    EXPECT_EQ(message, "attempt to divide by 0");
    EXPECT_EQ(screenText(), c.notices);
  }
}

TEST_F(Gaussj, MatricesSmallerThanTheOrderAreRefused) {
  const std::string message = "GAUSSJ: matrices smaller than the order n";
  auto fatalOf = [](int n, const Matrix& a, const Matrix& b) {
    return fatalMessageOf([&] { GAUSSJ(n, a, 1, b); });
  };
  EXPECT_EQ(fatalOf(3, {{1, 2}, {3, 4}}, {{1}, {2}}), message);
  EXPECT_EQ(fatalOf(2, {{1, 2}, {3}}, {{1}, {2}}), message);
  EXPECT_EQ(fatalOf(2, {{1, 2}, {3, 4}}, {{1}, {}}), message);
  EXPECT_EQ(fatalOf(2, {{1, 2}, {3, 4}}, {{1}}), message);
  // Longer rows and extra rows are fine: only the first n are read.
  expectMatrixBits(GAUSSJ(1, {{3, 9}, {1, 1}}, 1, {{5, 6}, {7}}),
                   {{0.3333333333333333, 1.6666666666666665}});
}

// Every element of the result, inverse included, against the plain
// transcription, on matrices of orders 1 to 30 that mix ordinary values with
// exact zeros of both signs, repeated magnitudes (ties), infinities,
// rank-deficient rows and the odd NaN.
TEST_F(Gaussj, AgreesBitForBitWithThePlainTranscription) {
  std::uint64_t seed = 12345;
  auto next = [&seed] {
    seed = seed * 6364136223846793005ULL + 1442695040888963407ULL;
    return static_cast<unsigned>(seed >> 33);
  };
  const double specials[] = {0.0, -0.0, 1.0, -1.0, 2.0, 0.5, 1e-300, -1e300,
                             std::numeric_limits<double>::infinity(), nan};
  for (int n = 1; n <= 30; ++n) {
    for (int variant = 0; variant < 12; ++variant) {
      Matrix a(n, Vector(n)), b(n, Vector(1));
      for (int j = 0; j < n; ++j) {
        for (int k = 0; k < n; ++k) {
          unsigned r = next();
          if (variant % 4 == 0 && r % 7 == 0)
            a[j][k] = specials[next() % (variant == 8 ? 10 : 8)];
          else if (variant % 4 == 1)
            a[j][k] = static_cast<double>(static_cast<int>(r % 7) - 3);  // many ties and zeros
          else
            a[j][k] = (static_cast<double>(r) / 2147483648.0 - 0.5) * 100.0;
        }
        b[j][0] = static_cast<double>(next() % 1000) / 10.0 - 50.0;
      }
      if (variant % 4 == 3 && n > 1) a[n - 1] = a[0];  // two equal rows
      consoleClear();
      Matrix got, want;
      const std::string message = fatalMessageOf([&] { got = GAUSSJ(n, a, 1, b); });
      const std::string notices = screenText();
      consoleClear();
      const std::string wantMessage = fatalMessageOf([&] { want = reference::gaussj(n, a, b); });
      SCOPED_TRACE("n " + std::to_string(n) + " variant " + std::to_string(variant));
      EXPECT_EQ(message, wantMessage);
      EXPECT_EQ(notices, screenText());
      expectSameBitsStrict(got, want);
    }
  }
}

// What one in-place elimination gives: b, the return value or the fatal
// message, and the notices.
struct InPlaceRun {
  Vector b;
  bool done = false;
  std::string message, notices;
};

template <class Eliminate>
InPlaceRun runInPlace(const Matrix& a, const Matrix& b, Eliminate eliminate) {
  const int n = static_cast<int>(a.size());
  Vector flat, rhs;
  for (int j = 0; j < n; ++j) {
    flat.insert(flat.end(), a[j].begin(), a[j].end());
    rhs.push_back(b[j][0]);
  }
  std::vector<int> work(4 * static_cast<size_t>(n));
  InPlaceRun run;
  consoleClear();
  run.message =
      fatalMessageOf([&] { run.done = eliminate(n, flat.data(), rhs.data(), work.data()); }, "");
  run.notices = screenText();
  consoleClear();
  run.b = rhs;
  return run;
}

// The solution alone against the full elimination, on the matrices of the
// test above (ties, zeros of both signs, infinities, equal rows, NaNs) and on
// the NaN cases where the full elimination goes on from a used column; both
// for a program that ends at a zero pivot and for a caller that stops there.
TEST_F(Gaussj, SolutionAloneAgreesBitForBitWithTheFullElimination) {
  std::uint64_t seed = 987654321;
  auto next = [&seed] {
    seed = seed * 6364136223846793005ULL + 1442695040888963407ULL;
    return static_cast<unsigned>(seed >> 33);
  };
  const double specials[] = {0.0, -0.0, 1.0, -1.0, 2.0, 0.5, 1e-300, -1e300,
                             std::numeric_limits<double>::infinity(), nan};
  std::vector<std::pair<Matrix, Matrix>> systems = {
      {{{nan, 2}, {1, 1}}, {{1}, {1}}},
      {{{1, nan, nan}, {2, nan, nan}, {4, 1, 1}}, {{1}, {2}, {3}}},
      {{{nan, nan}, {nan, nan}}, {{1}, {2}}},
      {{{1, 2}, {2, 4}}, {{1}, {2}}},
      {{{-0.0}}, {{1}}},
      {{{3, 3, 3}, {3, -3, 3}, {-3, 3, 3}}, {{1}, {2}, {3}}},
  };
  for (int n = 1; n <= 30; ++n) {
    for (int variant = 0; variant < 16; ++variant) {
      Matrix a(n, Vector(n)), b(n, Vector(1));
      for (int j = 0; j < n; ++j) {
        for (int k = 0; k < n; ++k) {
          unsigned r = next();
          if (variant % 4 == 0 && r % 7 == 0)
            a[j][k] = specials[next() % (variant >= 8 ? 10 : 8)];
          else if (variant % 4 == 1)
            a[j][k] = static_cast<double>(static_cast<int>(r % 7) - 3);
          else if (variant == 14 && r % 5 == 0)
            a[j][k] = nan;
          else
            a[j][k] = (static_cast<double>(r) / 2147483648.0 - 0.5) * 100.0;
        }
        b[j][0] = static_cast<double>(next() % 1000) / 10.0 - 50.0;
      }
      if (variant % 4 == 3 && n > 1) a[n - 1] = a[0];
      systems.emplace_back(a, b);
    }
  }
  int compared = 0;
  for (bool stop : {false, true}) {
    for (const auto& [a, b] : systems) {
      const size_t n = a.size();
      InPlaceRun full = runInPlace(a, b, [stop](int order, double* x, double* y, int* w) {
        return gaussjInPlace(order, x, y, w, stop);
      });
      Vector saved(n * n + n);
      InPlaceRun alone = runInPlace(a, b, [stop, &saved](int order, double* x, double* y, int* w) {
        return gaussjSolveInPlace(order, x, y, saved.data(), w, stop);
      });
      SCOPED_TRACE("n " + std::to_string(n) + " system " + std::to_string(compared));
      EXPECT_EQ(alone.done, full.done);
      EXPECT_EQ(alone.message, full.message);
      EXPECT_EQ(alone.notices, full.notices);
      expectSameBitsStrict({alone.b}, {full.b});
      ++compared;
    }
  }
}

}  // namespace
