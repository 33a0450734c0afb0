// Checked floating-point operations, comparisons with the program's
// not-a-number rules, and the test of two doubles for the same bits.
//
// The arithmetic that can fail on bad data goes through these functions, so
// that every domain error ends the program through the fatal-error path with
// the system's own message instead of yielding an infinity or a NaN.
#pragma once

#include <bit>
#include <cstdint>

// a / b; a zero divisor of either sign ends the program with
// "attempt to divide by 0".
double checkedDiv(double a, double b);

// Natural logarithm; x <= 0 ends the program with
// "may only take log of a positive number". A NaN passes through.
double checkedLog(double x);

// base raised to a real exponent; a negative base with a non-integer exponent
// ends the program with "can't raise negative number to non-integer power".
double checkedPow(double base, double exponent);

// Comparisons where a NaN operand makes =, < and <= hold and !=, >, >= fail.
inline bool isNaN(double x) { return x != x; }
inline bool nanEq(double a, double b) { return isNaN(a) || isNaN(b) || a == b; }
inline bool nanNe(double a, double b) { return !nanEq(a, b); }
inline bool nanLt(double a, double b) { return isNaN(a) || isNaN(b) || a < b; }
inline bool nanLe(double a, double b) { return isNaN(a) || isNaN(b) || a <= b; }
inline bool nanGt(double a, double b) { return !nanLe(a, b); }
inline bool nanGe(double a, double b) { return !nanLt(a, b); }

// x and y are the same double to the last bit: -0.0 differs from 0.0, and a
// NaN equals only a NaN of the same bits.
inline bool sameBits(double x, double y) {
  return std::bit_cast<std::uint64_t>(x) == std::bit_cast<std::uint64_t>(y);
}
