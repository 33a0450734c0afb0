// Prompts, reads one console line and reports it as "[hex bytes]".
// With the argument "fatal" it then ends through the fatal-error path; with
// "twice" it reads a second line on the same row after some text.
#include <cstdio>
#include <string>

#include "platform/console.h"
#include "platform/fatal.h"

namespace {
void report(const std::string& line) {
  std::string hex = "[";
  char buf[4];
  for (unsigned char c : line) {
    std::snprintf(buf, sizeof buf, "%02x", c);
    hex += buf;
  }
  consoleWrite(hex + "]\n");
}
}  // namespace

int main(int argc, char** argv) {
  std::string mode = argc > 1 ? argv[1] : "";
  consoleWrite("Name?\n");
  if (mode == "twice") consoleWrite("abc");
  report(consoleReadLine());
  if (mode == "fatal") fatalError("attempt to divide by 0");
  return 0;
}
