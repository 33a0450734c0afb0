// Runs the real tavu binary in a scratch directory for end-to-end tests.
#pragma once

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

// Runs the tavu binary with dir as working directory, stdin fed from stdinText
// (then closed), with a time limit in seconds after which it is killed.
RunResult runTavu(const std::string& dir, const std::string& stdinText,
                  const std::vector<std::string>& args = {}, int timeoutSeconds = 120);

// The whole content of a file, bytes as they are; empty when it is missing.
std::string readFileBytes(const std::string& path);
bool fileExists(const std::string& path);
void writeFileBytes(const std::string& path, const std::string& bytes);

// Path of the built tavu binary.
std::string tavuBinary();
