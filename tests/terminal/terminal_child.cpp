// Prompts, reads one console line and reports it as "[hex bytes]".
// With the argument "fatal" it then ends through the fatal-error path; with
// "twice" it reads a second line on the same row after some text. With
// "quiet" it then hides typed keys, says "Quiet" and ends when it gets
// SIGUSR1 (or after ten seconds); with "quiet-fatal" it hides typed keys and
// ends through the fatal-error path.
#include <signal.h>

#include <cerrno>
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
  if (mode == "quiet" || mode == "quiet-fatal") consoleHideTypedKeys();
  if (mode == "fatal" || mode == "quiet-fatal") fatalError("attempt to divide by 0");
  if (mode == "quiet") {
    sigset_t go;
    sigemptyset(&go);
    sigaddset(&go, SIGUSR1);
    sigprocmask(SIG_BLOCK, &go, nullptr);
    consoleWrite("Quiet\n");
    struct timespec limit {10, 0};
    while (sigtimedwait(&go, nullptr, &limit) < 0 && errno == EINTR) {
    }
  }
  return 0;
}
