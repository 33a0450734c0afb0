// Formatted output from a format string and a list of values.
//
// Conversions: "%g" as in C but with an exponent of a sign and at least three
// digits (1.197e-005, 1e+100); "%d" prints a real truncated toward zero; "%s"
// prints a whole text. nan and inf carry a leading minus when the sign bit is
// set. Each conversion takes the next value of the list; "%%" prints '%'.
// Flags, width and precision are passed on to the C conversion.
#pragma once

#include <initializer_list>
#include <string>
#include <string_view>

// One value of a format list: a number or a text.
struct FmtArg {
  FmtArg(double value) : number(value) {}
  FmtArg(int value) : number(value) {}
  FmtArg(long value) : number(static_cast<double>(value)) {}
  FmtArg(long long value) : number(static_cast<double>(value)) {}
  FmtArg(const char* value) : text(value), isText(true) {}
  FmtArg(std::string_view value) : text(value), isText(true) {}
  FmtArg(const std::string& value) : text(value), isText(true) {}

  double number = 0.0;
  std::string_view text;
  bool isText = false;
};

// Appends the formatted text to out; no other allocation than out's growth.
void appendFormat(std::string& out, std::string_view format, std::initializer_list<FmtArg> args);

std::string formatText(std::string_view format, std::initializer_list<FmtArg> args);

// "%g" of one number, appended to out.
void appendG(std::string& out, double value);
