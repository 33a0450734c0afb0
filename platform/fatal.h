// The one fatal-error path of the program.
//
// Every run-time error (a division by zero, the logarithm of a non-positive
// number, the use of a file that failed to open, a refused input) ends the
// program here: the console shows the message, a crash report "tavu.err" is
// written in the working directory, the user is asked to press Enter and the
// process exits with status 1.
#pragma once

#include <string>
#include <string_view>

[[noreturn]] void fatalError(std::string_view message);

// Tests and the fuzz target replace the exit by their own handler, which must
// not return (it throws). Passing nullptr restores the normal path.
using FatalHandler = void (*)(const std::string& message);
void setFatalHandler(FatalHandler handler);

// The exception that the handler of throwFatalError raises.
struct FatalErrorRaised {
  std::string message;
};
// A ready-made handler for in-process tests: throws FatalErrorRaised.
void throwFatalError(const std::string& message);
