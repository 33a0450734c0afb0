/*
 * Starts a small child program that ends on the fatal-error path, then checks its exit status
 * along with the console text or the files it leaves behind.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "tests/support/run_program.h"

namespace {

// The console gets bare line feeds, whereas the files compared below hold "\r\n".
const std::string consoleText =
    "\nFatal run-time error:\nattempt to divide by 0\n\n\n\nPress Enter...\n";

TEST(FatalPath, ConsoleCrashReportAndStatusAfterEnter) {
  std::string dir = makeScratchDir("fatal_enter");
  RunResult r = runProgram(FATAL_CHILD, dir, "\n");
  EXPECT_EQ(r.exitStatus, 1);
  EXPECT_EQ(r.output, consoleText);
  EXPECT_EQ(readFileBytes(dir + "/tavu.err"), "Fatal run-time error:\r\nattempt to divide by 0\r\n");
  // The finished block of the open output file is kept.
  EXPECT_EQ(readFileBytes(dir + "/block.txt"), "finished block\r\n");
}

TEST(FatalPath, EndOfInputCountsAsEnterAndAnOldReportIsEmptied) {
  std::string dir = makeScratchDir("fatal_eof");
  // Far longer than the new report, so any old bytes left behind would show in the comparison.
  writeFileBytes(dir + "/tavu.err", std::string(500, 'x'));
  RunResult r = runProgram(FATAL_CHILD, dir, "", {"bad file number (-1)"});
  EXPECT_EQ(r.exitStatus, 1);
  EXPECT_EQ(readFileBytes(dir + "/tavu.err"), "Fatal run-time error:\r\nbad file number (-1)\r\n");
}

TEST(FatalPath, AReportThatCannotBeCreatedIsSkippedSilently) {
  std::string dir = makeScratchDir("fatal_noreport");
  // A directory already holding the name makes creating the file fail; console text and status
  // must stay the same.
  std::filesystem::create_directory(dir + "/tavu.err");  // not creatable as a file
  RunResult r = runProgram(FATAL_CHILD, dir, "\n");
  EXPECT_EQ(r.exitStatus, 1);
  EXPECT_EQ(r.output, consoleText);
}

}  // namespace
