// Runs side by side in one directory: "TavuRxnEq.txt" is written by one run
// at a time, the others waiting their turn, and a results file that another
// run is writing is refused without being touched.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <string>
#include <thread>

#include "tests/support/driver_run.h"

namespace {

// The methane-steam example on a grid of nP x nT points.
std::string methaneSteam(const std::string& pressures, const std::string& temperatures) {
  return dataFile(pressures, temperatures, "5", "116 77 97 99 75", "2 3 0 0 0");
}

// A scratch directory with the example as "data.dat" and the file name
// holding text.
std::string dirWithFile(const std::string& scratch, const std::string& name,
                        const std::string& text) {
  std::string dir = makeScratchDir(scratch);
  writeFileBytes(dir + "/data.dat", methaneSteam("2 1 9", "3 800 200"));
  writeFileBytes(dir + "/" + name, text);
  return dir;
}

// An exclusive lock that this test holds, as another run would; the
// programs it starts do not inherit it.
struct HeldLock {
  int fd = -1;
  explicit HeldLock(const std::string& path) {
    fd = open(path.c_str(), O_RDONLY | O_CREAT | O_CLOEXEC, 0644);
    EXPECT_EQ(flock(fd, LOCK_EX | LOCK_NB), 0);
  }
  void release() {
    if (fd >= 0) close(fd);
    fd = -1;
  }
  ~HeldLock() { release(); }
};

// Whether the process pid waits for a lock, as the system's lock table shows.
bool waitsForLock(pid_t pid) {
  std::ifstream locks("/proc/locks");
  std::string line;
  std::string waiter = " ";
  waiter += std::to_string(pid);
  waiter += ' ';
  while (std::getline(locks, line))
    if (line.find("-> FLOCK") != std::string::npos && line.find(waiter) != std::string::npos)
      return true;
  return false;
}

TEST(ConcurrentRuns, ARunWaitsWhileAnotherWritesTheDemonstrationFile) {
  const std::string earlier = "another run's demonstration\r\n";
  std::string dir = dirWithFile("demo-locked", "TavuRxnEq.txt", earlier);
  HeldLock lock(dir + "/TavuRxnEq.txt");

  StartedProgram program = startProgram(tavuBinary(), dir, "data.dat\nresults.txt\n");
  // It comes to wait for the lock, and while it waits the file stays as it
  // was and the run goes no further.
  auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
  while (!waitsForLock(program.pid) && stillRunning(program) &&
         std::chrono::steady_clock::now() < deadline)
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  EXPECT_TRUE(waitsForLock(program.pid));
  auto held = std::chrono::steady_clock::now() + std::chrono::milliseconds(300);
  while (std::chrono::steady_clock::now() < held) {
    ASSERT_TRUE(stillRunning(program));
    ASSERT_EQ(readFileBytes(dir + "/TavuRxnEq.txt"), earlier);
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  EXPECT_FALSE(fileExists(dir + "/results.txt"));

  lock.release();
  RunResult run = waitForProgram(program);
  EXPECT_EQ(run.exitStatus, 0) << run.output;
  EXPECT_EQ(readFileBytes(dir + "/TavuRxnEq.txt"), readFileBytes(DEMO_FILE));
  EXPECT_TRUE(fileExists(dir + "/results.txt"));
}

TEST(ConcurrentRuns, AResultsFileLockedByAnotherRunIsRefusedUntouched) {
  const std::string earlier = "another run's results\r\n";
  std::string dir = dirWithFile("results-locked", "results.txt", earlier);
  HeldLock lock(dir + "/results.txt");

  RunResult run = runTavu(dir, "data.dat\nresults.txt\n");
  const std::string message = "the results file results.txt is being written by another run";
  expectFatalEnd(run, dir, message);
  EXPECT_EQ(readFileBytes(dir + "/results.txt"), earlier);
}

// Two runs started together with one results name, on a grid of 8,000
// blocks that takes long beside the demonstration: the one that comes second
// to the results file is refused, the other writes it whole.
TEST(ConcurrentRuns, TwoRunsWithOneResultsNameOneIsRefused) {
  const std::string data = methaneSteam("20 1 2", "200 800 2");
  std::string loneDir = makeScratchDir("lone");
  writeFileBytes(loneDir + "/data.dat", data);
  RunResult lone = runTavu(loneDir, "data.dat\nresults.txt\n");
  ASSERT_EQ(lone.exitStatus, 0) << lone.output;

  std::string dir = makeScratchDir("together");
  writeFileBytes(dir + "/data.dat", data);
  StartedProgram first = startProgram(tavuBinary(), dir, "data.dat\nresults.txt\n", {}, "1");
  StartedProgram second = startProgram(tavuBinary(), dir, "data.dat\nresults.txt\n", {}, "2");
  RunResult runs[] = {waitForProgram(first), waitForProgram(second)};

  const std::string refusal =
      "\nFatal run-time error:\nthe results file results.txt is being written by another run\n";
  int finished = 0, refused = 0;
  for (const RunResult& run : runs) {
    if (run.exitStatus == 0) ++finished;
    if (run.exitStatus == 1 && run.output.find(refusal) != std::string::npos) ++refused;
  }
  EXPECT_EQ(finished, 1) << runs[0].output << runs[1].output;
  EXPECT_EQ(refused, 1) << runs[0].output << runs[1].output;
  EXPECT_TRUE(readFileBytes(dir + "/results.txt") == readFileBytes(loneDir + "/results.txt"));
  EXPECT_EQ(readFileBytes(dir + "/TavuRxnEq.txt"), readFileBytes(DEMO_FILE));
}

}  // namespace
