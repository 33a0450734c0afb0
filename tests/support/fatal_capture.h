// In-process tests of the fatal-error path: with throwFatalError installed
// as the handler, the message a call ends with.
#pragma once

#include <string>

#include "platform/fatal.h"

// The message of the fatal error that action ends with; ifNone when it
// returns normally.
template <typename Action>
std::string fatalMessageOf(Action&& action, const std::string& ifNone = "(no fatal error)") {
  try {
    action();
  } catch (const FatalErrorRaised& e) {
    return e.message;
  }
  return ifNone;
}
