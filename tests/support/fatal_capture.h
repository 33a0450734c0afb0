// In-process tests of the fatal-error path: with throwFatalError installed
// as the handler, the message a call ends with.
#pragma once

#include <string>

#include "platform/fatal.h"

template <typename Action>
std::string fatalMessageOf(Action&& action) {
  try {
    action();
  } catch (const FatalErrorRaised& e) {
    return e.message;
  }
  return "(no fatal error)";
}
