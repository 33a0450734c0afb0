// fatalError, the one fatal-error path: the console message, the crash report
// tavu.err, the wait for Enter and exit status 1, or a test's own handler.

#include "platform/fatal.h"

#include <cstdio>
#include <cstdlib>

#include "platform/console.h"

namespace {
FatalHandler installedHandler = nullptr;
constexpr const char* crashReportName = "tavu.err";
}  // namespace

void setFatalHandler(FatalHandler handler) { installedHandler = handler; }

void throwFatalError(const std::string& message) { throw FatalErrorRaised{message}; }

void fatalError(std::string_view message) {
  std::string text(message);
  if (installedHandler != nullptr) {
    installedHandler(text);
    std::abort();  // a handler must not return
  }
  consoleWrite("\nFatal run-time error:\n");
  consoleWrite(text);
  consoleWrite("\n\n");

  // The crash report; when it cannot be created nothing is said.
  if (std::FILE* report = std::fopen(crashReportName, "wb")) {
    std::string body = "Fatal run-time error:\r\n" + text + "\r\n";
    std::fwrite(body.data(), 1, body.size(), report);
    std::fclose(report);
  }

  consoleWrite("\n\nPress Enter...\n");
  consoleWaitForEnter();
  // exit() flushes and closes every open stdio file, so the blocks already
  // written to an output file stay on disk.
  std::exit(1);
}
