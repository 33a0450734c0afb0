// A data file whose first line never ends, /dev/zero typed as its name: the
// title line is refused once it passes its bound, and the program's memory
// stays small, never holding more of the line than the bound.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "tests/support/run_program.h"

namespace {

TEST(EndlessLine, DevZeroAsTheDataFileIsRefusedInBoundedMemory) {
  std::string dir = makeScratchDir("endless-line");
  RunResult run = runProgram(PEAK_RSS, dir, "/dev/zero\nresults.txt\n", {".peak", tavuBinary()});
  const std::string message = "title line 1 of the data file is longer than 1 MiB";
  expectFatalEnd(run, dir, message);
  // Nothing of the line reached the results file: it ends with the header.
  const std::string results = readFileBytes(dir + "/results.txt");
  const std::string headerEnd = "Use the results of this program at your own risk.\r\n\r\n\r\n";
  ASSERT_GE(results.size(), headerEnd.size());
  EXPECT_EQ(results.substr(results.size() - headerEnd.size()), headerEnd);
  long peakKilobytes = std::atol(readFileBytes(dir + "/.peak").c_str());
  EXPECT_GT(peakKilobytes, 0);
  EXPECT_LT(peakKilobytes, 100 * 1024) << "peak resident size " << peakKilobytes << " kB";
}

}  // namespace
