// The checked division, logarithm and power: a domain error ends the program
// through fatalError with the system's message.

#include "platform/arith.h"

#include <cmath>

#include "platform/fatal.h"

double checkedDiv(double a, double b) {
  if (b == 0.0) fatalError("attempt to divide by 0");
  return a / b;
}

double checkedLog(double x) {
  if (x <= 0.0) fatalError("may only take log of a positive number");
  return std::log(x);
}

double checkedPow(double base, double exponent) {
  // An exponent of 2 equals its floor and passes; 0.5 has floor 0 and fails.
  if (base < 0.0 && std::floor(exponent) != exponent)
    fatalError("can't raise negative number to non-integer power");
  return std::pow(base, exponent);
}
