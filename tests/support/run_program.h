// Runs the real tavu binary in a scratch directory for end-to-end tests.
#pragma once

#include <sys/types.h>

#include <string>
#include <vector>

struct RunResult {
  int exitStatus = -1;  // the process's exit status; 128 + signal when killed
  std::string output;   // everything it wrote to stdout and stderr
};

// A new empty directory under the build tree's scratch area, unique to the
// name and the running test; emptied again by the next call with both alike.
std::string makeScratchDir(const std::string& name);

// Runs a program with dir as working directory, stdin fed from stdinText
// (then closed), killed after timeoutSeconds.
RunResult runProgram(const std::string& binary, const std::string& dir, const std::string& stdinText,
                     const std::vector<std::string>& args = {}, int timeoutSeconds = 120);

// A program started by startProgram and not yet waited for.
struct StartedProgram {
  pid_t pid = -1;
  std::string inPath, outPath;  // its stdin and stdout files
  bool ended = false;           // seen to end by stillRunning
  int status = 0;               // its wait status once ended
};

// Starts a program as runProgram does, without waiting for it; the files
// that feed its stdin and take its output are named after tag, so several
// programs can run in one directory at once.
StartedProgram startProgram(const std::string& binary, const std::string& dir,
                            const std::string& stdinText, const std::vector<std::string>& args = {},
                            const std::string& tag = "");
// Whether the program is still running.
bool stillRunning(StartedProgram& program);
// Waits for the program's end, killing it after timeoutSeconds.
RunResult waitForProgram(StartedProgram& program, int timeoutSeconds = 120);

// Runs the tavu binary with dir as working directory, stdin fed from stdinText
// (then closed), with a time limit in seconds after which it is killed.
RunResult runTavu(const std::string& dir, const std::string& stdinText,
                  const std::vector<std::string>& args = {}, int timeoutSeconds = 120);

// A run that ended on the fatal-error path with message: status 1, the
// message on the console, the crash report tavu.err in dir holding it, and
// no closing line.
void expectFatalEnd(const RunResult& run, const std::string& dir, const std::string& message);

// The whole content of a file, bytes as they are; empty when it is missing.
std::string readFileBytes(const std::string& path);
bool fileExists(const std::string& path);
void writeFileBytes(const std::string& path, const std::string& bytes);

// Path of the built tavu binary.
std::string tavuBinary();
