// Output that cannot be written (a full disk) ends the program on the
// fatal-error path with a message naming the file, never with "finished"
// and status 0: the results file typed as /dev/full, the demonstration file
// as a link to /dev/full, and a results file or demonstration file that
// stops growing half-way, which is then cut back to its last whole block.
#include <gtest/gtest.h>

#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <optional>
#include <ostream>
#include <string>

#include "tests/support/run_program.h"

namespace {

// The methane-steam example: 2 pressures x 3 temperatures, five components.
const std::string exampleData =
    "Methane and steam\r\nto CO, CO2 and H2\r\nPressures: nP, Pinit, Pinc\r\n2 1 9\r\n"
    "Temperatures: nT, Tinit, Tinc\r\n3 800 200\r\nComponents\r\n5\r\nCompound numbers\r\n"
    "116 77 97 99 75\r\nFeed, gmol\r\n2 3 0 0 0\r\n";

TEST(WriteFailure, ResultsFileOnAFullDevice) {
  std::string dir = makeScratchDir("full-results");
  writeFileBytes(dir + "/data.dat", exampleData);
  RunResult run = runTavu(dir, "data.dat\n/dev/full\n");
  expectFatalEnd(run, dir, "can't write to file /dev/full (No space left on device)");
  // It ends right after the results file is named, before any grid work.
  EXPECT_NE(run.output.find("File to store results?\n/dev/full\n"), std::string::npos);
}

TEST(WriteFailure, DemonstrationFileLinkedToAFullDevice) {
  std::string dir = makeScratchDir("full-demo");
  ASSERT_EQ(symlink("/dev/full", (dir + "/TavuRxnEq.txt").c_str()), 0);
  RunResult run = runTavu(dir, "data.dat\nresults.txt\n");
  expectFatalEnd(run, dir, "can't write to file TavuRxnEq.txt (No space left on device)");
  // The demonstration runs before the dialogue, which never starts.
  EXPECT_EQ(run.output.find("Data file for Tavu gas phase equilibrium calc"), std::string::npos);
  EXPECT_FALSE(fileExists(dir + "/results.txt"));
}

// The methane-steam example on a 4 x 20 grid, about 70 kB of results.
std::string largerGridData() {
  std::string data = exampleData;
  data.replace(data.find("2 1 9"), 5, "4 1 9");
  data.replace(data.find("3 800 200"), 9, "20 800 25");
  return data;
}

// A small tmpfs mounted for one test, unmounted at its end; mounted is false
// where this process may not mount.
struct SmallDevice {
  std::string dir;
  bool mounted = false;

  SmallDevice(const std::string& at, size_t bytes) : dir(at) {
    mkdir(dir.c_str(), 0755);
    std::string options = "size=" + std::to_string(bytes);
    mounted = mount("tmpfs", dir.c_str(), "tmpfs", 0, options.c_str()) == 0;
  }
  ~SmallDevice() {
    if (mounted) umount2(dir.c_str(), MNT_DETACH);
  }
};

// A file that fills up, under a file size limit set as a shell's "ulimit -f"
// sets it (the program must ignore the signal that comes with it) or on a
// full device, ends the run on the fatal-error path, cut back to the last
// block that fitted whole.
struct CutCase {
  const char* name;
  const char* file;     // "results.txt" or "TavuRxnEq.txt"
  bool fullDevice;      // a small tmpfs, else a file size limit
  size_t capacity;      // bytes the file can take
  const char* opening;  // the text each block near the capacity starts with
  const char* reason;
};

void PrintTo(const CutCase& c, std::ostream* os) { *os << c.name; }

class CutBack : public ::testing::TestWithParam<CutCase> {};

TEST_P(CutBack, TheFileEndsWithTheLastWholeBlock) {
  const CutCase& c = GetParam();
  std::string dir = makeScratchDir("cut-back");
  writeFileBytes(dir + "/data.dat", largerGridData());
  // The lone run's files, whole.
  RunResult lone = runTavu(dir, "data.dat\nresults.txt\n");
  ASSERT_EQ(lone.exitStatus, 0) << lone.output;
  const std::string whole = readFileBytes(dir + "/" + c.file);
  ASSERT_GT(whole.size(), c.capacity);
  std::filesystem::remove(dir + "/results.txt");

  // The failing file sits on the device, or is reached there through a link.
  std::string name = c.file;
  RunResult run;
  std::optional<SmallDevice> device;
  if (c.fullDevice) {
    device.emplace(dir + "/small", c.capacity);
    if (!device->mounted) GTEST_SKIP() << "cannot mount a tmpfs here";
    if (name == "TavuRxnEq.txt") {
      std::filesystem::remove(dir + "/TavuRxnEq.txt");
      ASSERT_EQ(symlink("small/TavuRxnEq.txt", (dir + "/TavuRxnEq.txt").c_str()), 0);
    } else {
      name = "small/" + name;
    }
    run = runTavu(dir, "data.dat\n" + name + "\n");
  } else {
    run = runProgram(FILE_SIZE_LIMIT, dir, "data.dat\nresults.txt\n",
                     {std::to_string(c.capacity), tavuBinary()});
  }
  expectFatalEnd(run, dir, "can't write to file " + name + " (" + c.reason + ")");
  const std::string cut = readFileBytes(dir + "/" + name);

  // A prefix of the lone run's file that ends where a block begins, the
  // block that did not fit: the next block would have ended beyond the
  // capacity.
  ASSERT_LE(cut.size(), c.capacity);
  EXPECT_EQ(cut, whole.substr(0, cut.size()));
  const std::string opening = c.opening;
  EXPECT_EQ(whole.compare(cut.size(), opening.size(), opening), 0)
      << "cut inside a block, before: " << whole.substr(cut.size(), 40);
  EXPECT_GT(whole.find("\n" + opening, cut.size()) + 1, c.capacity);
}

INSTANTIATE_TEST_SUITE_P(
    WriteFailure, CutBack,
    ::testing::Values(
        CutCase{"ResultsUnderFileSizeLimit", "results.txt", false, 40000, "T=", "File too large"},
        CutCase{"DemonstrationUnderFileSizeLimit", "TavuRxnEq.txt", false, 5000, "TK=",
                "File too large"},
        CutCase{"ResultsOnFullDevice", "results.txt", true, 40960, "T=",
                "No space left on device"},
        CutCase{"DemonstrationOnFullDevice", "TavuRxnEq.txt", true, 4096, "TK=",
                "No space left on device"}),
    [](const auto& info) { return std::string(info.param.name); });

// A fatal error while the results file is open: the echo still buffered goes
// out at the exit, and where it does not fit the file is cut back to the
// header, its last whole opening. The echo (a long title) stays in the buffer
// until then; the limit lies inside it, above the console's output, and the
// demonstration writes to /dev/null, which knows no limit.
TEST(WriteFailure, TheFlushAtTheExitCutsBackWhatDoesNotFit) {
  std::string dir = makeScratchDir("exit-flush");
  ASSERT_EQ(symlink("/dev/null", (dir + "/TavuRxnEq.txt").c_str()), 0);
  const std::string title(3000, 't');
  std::string data = exampleData;
  data.replace(0, data.find('\r'), title);
  data.replace(data.find("116 77 97 99 75"), 15, "116 77 97 99 700");
  writeFileBytes(dir + "/data.dat", data);
  const std::string message = "compound number 700 in the data file is outside 1 to 618 (icomp[5])";
  RunResult lone = runTavu(dir, "data.dat\nresults.txt\n");
  ASSERT_EQ(lone.exitStatus, 1) << lone.output;
  const std::string whole = readFileBytes(dir + "/results.txt");
  const size_t headerEnd = whole.find(title);
  ASSERT_NE(headerEnd, std::string::npos);
  const size_t limit = 2500;
  ASSERT_LT(headerEnd, limit);
  ASSERT_GT(whole.size(), limit);

  RunResult run = runProgram(FILE_SIZE_LIMIT, dir, "data.dat\nresults.txt\n",
                             {std::to_string(limit), tavuBinary()});
  expectFatalEnd(run, dir, message);
  EXPECT_EQ(readFileBytes(dir + "/results.txt"), whole.substr(0, headerEnd));
}

}  // namespace
