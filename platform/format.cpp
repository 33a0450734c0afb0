#include "platform/format.h"

#include <cmath>
#include <cstdio>
#include <cstring>

namespace {

// Rewrites the exponent of a C-formatted number in place to at least three
// digits ("1e-05" -> "1e-005"); returns the new length.
int widenExponent(char* buf, int len, int capacity) {
  char* e = static_cast<char*>(std::memchr(buf, 'e', static_cast<size_t>(len)));
  if (e == nullptr) e = static_cast<char*>(std::memchr(buf, 'E', static_cast<size_t>(len)));
  if (e == nullptr) return len;
  char* digits = e + 1;
  if (*digits == '+' || *digits == '-') ++digits;
  char* end = digits;
  while (end < buf + len && *end >= '0' && *end <= '9') ++end;
  int count = static_cast<int>(end - digits);
  if (count >= 3 || len + (3 - count) >= capacity) return len;
  int pad = 3 - count;
  std::memmove(digits + pad, digits, static_cast<size_t>(buf + len - digits) + 1);
  std::memset(digits, '0', static_cast<size_t>(pad));
  return len + pad;
}

// Converts one number with a C conversion spec such as "%g" or "%10.4e".
void appendNumber(std::string& out, const char* spec, double value) {
  char buf[512];
  int len = std::snprintf(buf, sizeof buf, spec, value);
  if (len < 0) return;
  if (len >= static_cast<int>(sizeof buf)) len = static_cast<int>(sizeof buf) - 1;
  len = widenExponent(buf, len, static_cast<int>(sizeof buf));
  out.append(buf, static_cast<size_t>(len));
}

// "%d" of a real: truncated toward zero.
void appendWhole(std::string& out, const char* flagsAndWidth, double value) {
  char spec[64];
  char buf[512];
  double whole = std::trunc(value);
  int len;
  if (std::isfinite(whole) && std::fabs(whole) < 9.0e18) {
    std::snprintf(spec, sizeof spec, "%%%slld", flagsAndWidth);
    len = std::snprintf(buf, sizeof buf, spec, static_cast<long long>(whole));
  } else if (std::isfinite(whole)) {
    std::snprintf(spec, sizeof spec, "%%%s.0f", flagsAndWidth);
    len = std::snprintf(buf, sizeof buf, spec, whole);
  } else {
    std::snprintf(spec, sizeof spec, "%%%sg", flagsAndWidth);
    len = std::snprintf(buf, sizeof buf, spec, whole);
  }
  if (len < 0) return;
  if (len >= static_cast<int>(sizeof buf)) len = static_cast<int>(sizeof buf) - 1;
  out.append(buf, static_cast<size_t>(len));
}

}  // namespace

void appendG(std::string& out, double value) { appendNumber(out, "%g", value); }

void appendFormat(std::string& out, std::string_view format, std::initializer_list<FmtArg> args) {
  const FmtArg* next = args.begin();
  const FmtArg* last = args.end();
  size_t i = 0;
  while (i < format.size()) {
    char c = format[i];
    if (c != '%') {
      size_t stop = format.find('%', i);
      if (stop == std::string_view::npos) stop = format.size();
      out.append(format.substr(i, stop - i));
      i = stop;
      continue;
    }
    if (i + 1 < format.size() && format[i + 1] == '%') {
      out.push_back('%');
      i += 2;
      continue;
    }
    // Collect flags, width and precision up to the conversion letter.
    size_t start = i + 1;
    size_t j = start;
    while (j < format.size() && std::strchr("-+ #0123456789.", format[j]) != nullptr) ++j;
    if (j >= format.size()) {
      out.append(format.substr(i));
      break;
    }
    char conv = format[j];
    std::string_view modifiers = format.substr(start, j - start);
    char modText[48] = {0};
    size_t modLen = modifiers.size() < sizeof modText - 1 ? modifiers.size() : sizeof modText - 1;
    std::memcpy(modText, modifiers.data(), modLen);
    i = j + 1;

    FmtArg empty(0.0);
    const FmtArg& arg = next != last ? *next++ : empty;
    switch (conv) {
      case 'd':
      case 'i':
        if (arg.isText) out.append(arg.text);
        else appendWhole(out, modText, arg.number);
        break;
      case 's':
        if (arg.isText) out.append(arg.text);
        else out.push_back(static_cast<char>(static_cast<int>(arg.number)));
        break;
      case 'g':
      case 'G':
      case 'e':
      case 'E':
      case 'f':
      case 'F': {
        if (arg.isText) {
          out.append(arg.text);
          break;
        }
        char spec[64];
        std::snprintf(spec, sizeof spec, "%%%s%c", modText, conv);
        appendNumber(out, spec, arg.number);
        break;
      }
      default:
        // An unknown conversion is printed as written.
        out.append(format.substr(start - 1, j - start + 2));
        break;
    }
  }
}

std::string formatText(std::string_view format, std::initializer_list<FmtArg> args) {
  std::string out;
  appendFormat(out, format, args);
  return out;
}
