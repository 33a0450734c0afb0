/*
 * Launches a program in a child process with its standard streams tied to files, then collects how
 * it ended and what it wrote. startProgram writes the input file, forks and returns at once;
 * waitForProgram polls through stillRunning, turns the wait status into one number, reads the
 * output and deletes both stream files. runProgram chains the two, and runTavu fixes the binary.
 * Since the stream files are gone after the wait, a StartedProgram can be waited for only once.
 */
#include "tests/support/run_program.h"

#include <gtest/gtest.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

std::string tavuBinary() { return TAVU_BINARY; }

std::string makeScratchDir(const std::string& name) {
  // CTest runs the tests of one suite side by side: the directory is made
  // unique to the running test as well as to the name.
  std::string unique = name;
  // Outside a running test current_test_info() is null and the bare name is used; inside one,
  // "grid" in test A.B becomes "grid__A.B".
  if (const auto* test = ::testing::UnitTest::GetInstance()->current_test_info())
    unique += std::string("__") + test->test_suite_name() + "." + test->name();
  std::filesystem::path dir = std::filesystem::path(TAVU_SCRATCH) / unique;
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir);
  return dir.string();
}

void expectFatalEnd(const RunResult& run, const std::string& dir, const std::string& message) {
  EXPECT_EQ(run.exitStatus, 1) << run.output;
  EXPECT_NE(run.output.find("\nFatal run-time error:\n" + message + "\n\n"), std::string::npos)
      << run.output;
  EXPECT_EQ(run.output.find("Tavu gas phase equilibrium calculation finished"), std::string::npos)
      << run.output;
  // The same message is expected with LF on the console but CR LF in the report, and the report
  // must hold nothing else.
  EXPECT_EQ(readFileBytes(dir + "/tavu.err"), "Fatal run-time error:\r\n" + message + "\r\n");
}

RunResult runTavu(const std::string& dir, const std::string& stdinText,
                  const std::vector<std::string>& args, int timeoutSeconds) {
  return runProgram(tavuBinary(), dir, stdinText, args, timeoutSeconds);
}

RunResult runProgram(const std::string& binary, const std::string& dir, const std::string& stdinText,
                     const std::vector<std::string>& args, int timeoutSeconds) {
  StartedProgram program = startProgram(binary, dir, stdinText, args);
  return waitForProgram(program, timeoutSeconds);
}

StartedProgram startProgram(const std::string& binary, const std::string& dir,
                            const std::string& stdinText, const std::vector<std::string>& args,
                            const std::string& tag) {
  StartedProgram program;
  program.inPath = dir + "/.stdin" + tag;
  program.outPath = dir + "/.stdout" + tag;
  const std::string& inPath = program.inPath;
  const std::string& outPath = program.outPath;
  // Written before the fork, so the child finds the whole input there and then meets end of file.
  writeFileBytes(inPath, stdinText);
  pid_t pid = fork();
  if (pid == 0) {
    if (chdir(dir.c_str()) != 0) _exit(126);
    int in = open(inPath.c_str(), O_RDONLY);
    int out = open(outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    dup2(in, 0);
    // Both streams share one open file and its offset, so their output lands in the order written
    // instead of overwriting each other.
    dup2(out, 1);
    dup2(out, 2);
    std::vector<char*> argv;
    std::string bin = binary;
    argv.push_back(bin.data());
    // execv wants writable char pointers; the copy is complete before any pointer is taken, so
    // none is left dangling by a reallocation.
    std::vector<std::string> copy = args;
    for (auto& a : copy) argv.push_back(a.data());
    argv.push_back(nullptr);
    execv(bin.c_str(), argv.data());
    // Reached only when execv fails; _exit skips the exit handlers and stdio buffers inherited
    // from the test process.
    _exit(127);
  }
  program.pid = pid;
  return program;
}

bool stillRunning(StartedProgram& program) {
  // A child can be reaped once, so ended guards against a second waitpid, and status keeps the
  // result.
  if (!program.ended && waitpid(program.pid, &program.status, WNOHANG) == program.pid)
    program.ended = true;
  return !program.ended;
}

RunResult waitForProgram(StartedProgram& program, int timeoutSeconds) {
  RunResult result;
  auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(timeoutSeconds);
  while (stillRunning(program)) {
    if (std::chrono::steady_clock::now() > deadline) {
      kill(program.pid, SIGKILL);
      // This blocking wait reaps the killed child and stores its status, which gives 128 + 9 = 137
      // below.
      waitpid(program.pid, &program.status, 0);
      program.ended = true;
      break;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  const int status = program.status;
  if (WIFEXITED(status)) result.exitStatus = WEXITSTATUS(status);
  else if (WIFSIGNALED(status)) result.exitStatus = 128 + WTERMSIG(status);
  result.output = readFileBytes(program.outPath);
  std::filesystem::remove(program.inPath);
  std::filesystem::remove(program.outPath);
  return result;
}

std::string readFileBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

bool fileExists(const std::string& path) { return std::filesystem::exists(path); }

void writeFileBytes(const std::string& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << bytes;
}
