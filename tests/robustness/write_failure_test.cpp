// Output that cannot be written (a full disk) ends the program on the
// fatal-error path with a message naming the file, never with "finished"
// and status 0: the results file typed as /dev/full, the demonstration file
// as a link to /dev/full, and a results file that stops growing half-way
// through the grid.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/resource.h>
#include <unistd.h>

#include <string>

#include "tests/support/run_program.h"

namespace {

const std::string finished = "Tavu gas phase equilibrium calculation finished";

// The methane-steam example: 2 pressures x 3 temperatures, five components.
const std::string exampleData =
    "Methane and steam\r\nto CO, CO2 and H2\r\nPressures: nP, Pinit, Pinc\r\n2 1 9\r\n"
    "Temperatures: nT, Tinit, Tinc\r\n3 800 200\r\nComponents\r\n5\r\nCompound numbers\r\n"
    "116 77 97 99 75\r\nFeed, gmol\r\n2 3 0 0 0\r\n";

void expectFatalWriteError(const RunResult& run, const std::string& dir, const std::string& message) {
  EXPECT_EQ(run.exitStatus, 1) << run.output;
  EXPECT_NE(run.output.find("\nFatal run-time error:\n" + message + "\n\n"), std::string::npos)
      << run.output;
  EXPECT_EQ(run.output.find(finished), std::string::npos) << run.output;
  EXPECT_EQ(readFileBytes(dir + "/tavu.err"), "Fatal run-time error:\r\n" + message + "\r\n");
}

TEST(WriteFailure, ResultsFileOnAFullDevice) {
  std::string dir = makeScratchDir("full-results");
  writeFileBytes(dir + "/data.dat", exampleData);
  RunResult run = runTavu(dir, "data.dat\n/dev/full\n");
  expectFatalWriteError(run, dir, "can't write to file /dev/full (No space left on device)");
  // It ends right after the results file is named, before any grid work.
  EXPECT_NE(run.output.find("File to store results?\n/dev/full\n"), std::string::npos);
}

TEST(WriteFailure, DemonstrationFileLinkedToAFullDevice) {
  std::string dir = makeScratchDir("full-demo");
  ASSERT_EQ(symlink("/dev/full", (dir + "/TavuRxnEq.txt").c_str()), 0);
  RunResult run = runTavu(dir, "data.dat\nresults.txt\n");
  expectFatalWriteError(run, dir, "can't write to file TavuRxnEq.txt (No space left on device)");
  // The demonstration runs before the dialogue, which never starts.
  EXPECT_EQ(run.output.find("Data file for Tavu gas phase equilibrium calc"), std::string::npos);
  EXPECT_FALSE(fileExists(dir + "/results.txt"));
}

// A file size limit makes every write past it fail (EFBIG, with the signal
// that would otherwise kill the process ignored), as a disk that fills up
// during the run would. The limit is inherited by the program.
struct FileSizeLimit {
  struct rlimit saved {};
  sighandler_t savedHandler = SIG_DFL;

  explicit FileSizeLimit(rlim_t bytes) {
    getrlimit(RLIMIT_FSIZE, &saved);
    savedHandler = signal(SIGXFSZ, SIG_IGN);
    struct rlimit limit = saved;
    limit.rlim_cur = bytes;
    setrlimit(RLIMIT_FSIZE, &limit);
  }
  ~FileSizeLimit() {
    setrlimit(RLIMIT_FSIZE, &saved);
    signal(SIGXFSZ, savedHandler);
  }
};

TEST(WriteFailure, ResultsFileFillingUpDuringTheGridKeepsWhatWasWrittenBeforeIt) {
  std::string dir = makeScratchDir("full-midway");
  // 4 x 20 points per model, about 80 kB of results: the limit falls inside
  // the grid, while the demonstration file and the console stay below it.
  std::string data = exampleData;
  data.replace(data.find("2 1 9"), 5, "4 1 9");
  data.replace(data.find("3 800 200"), 9, "20 800 25");
  writeFileBytes(dir + "/data.dat", data);
  RunResult whole = runTavu(dir, "data.dat\nwhole.txt\n");
  ASSERT_EQ(whole.exitStatus, 0) << whole.output;
  std::string wholeResults = readFileBytes(dir + "/whole.txt");
  const size_t limit = 40000;
  ASSERT_GT(wholeResults.size(), limit + 20000);

  RunResult run;
  {
    FileSizeLimit fileSize(limit);
    run = runTavu(dir, "data.dat\nresults.txt\n");
  }
  expectFatalWriteError(run, dir, "can't write to file results.txt (File too large)");
  // What reached the disk is the start of the whole run's file, cut at the
  // limit: the blocks before the failing one are all there, unchanged.
  std::string results = readFileBytes(dir + "/results.txt");
  EXPECT_EQ(results.size(), limit);
  EXPECT_EQ(results, wholeResults.substr(0, results.size()));
}

}  // namespace
