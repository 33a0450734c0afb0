// The program's printf-like formatting: a plain "%g" written here digit by
// digit, a plain "%d" by std::to_chars, the rest by the C library, and every
// exponent widened to three digits.

#include "platform/format.h"

#include <array>
#include <charconv>
#include <cmath>
#include <cstdint>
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

// Converts one number with a C conversion such as "%g" or "%10.4e".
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

// The hand-written "%g" below exists for speed: the grid benchmark formats a
// block in 0.74 us with it and in 5.2 us through snprintf and widenExponent.
// It works on |x| = m 2^e2 with 128-bit integers.
using u128 = unsigned __int128;

// 5^0 .. 5^27, the powers of five that fit in 64 bits.
constexpr auto powersOf5 = [] {
  std::array<std::uint64_t, 28> p{};
  p[0] = 1;
  for (size_t i = 1; i < p.size(); ++i) p[i] = p[i - 1] * 5;
  return p;
}();

// q = floor(m 2^e2 10^p) and how the fraction dropped compares with one half
// (half: -1 less, 0 equal, 1 more), exactly; false where the integers would
// not fit (the caller then takes the C conversion).
bool scaleExactly(std::uint64_t m, int e2, int p, std::uint64_t& q, int& half) {
  u128 whole, rest;
  if (p >= 0) {
    // m 5^p 2^(e2 + p): a right shift, since the result has about 6 digits.
    const int t = -(e2 + p);
    if (p > 27 || t < 1 || t > 127) return false;
    const u128 num = static_cast<u128>(m) * powersOf5[p];
    whole = num >> t;
    rest = num & ((static_cast<u128>(1) << t) - 1);
    const u128 halfway = static_cast<u128>(1) << (t - 1);
    half = rest < halfway ? -1 : rest == halfway ? 0 : 1;
  } else {
    // m 2^e2 / 10^-p by integer division.
    if (-p > 38) return false;
    u128 den = 1;
    for (int i = 0; i < -p; ++i) den *= 10;
    u128 num = m;
    if (e2 >= 0) {
      if (e2 > 74) return false;
      num <<= e2;
    } else {
      if (-e2 > 63 || den > (~static_cast<u128>(0) >> (1 - e2))) return false;
      den <<= -e2;
    }
    whole = num / den;
    rest = num % den;
    const u128 twice = rest << 1;
    half = twice < den ? -1 : twice == den ? 0 : 1;
  }
  if (whole >= 100000000ULL) return false;
  q = static_cast<std::uint64_t>(whole);
  return true;
}

// "00" to "99".
constexpr auto twoDigits = [] {
  std::array<std::array<char, 2>, 100> t{};
  for (int i = 0; i < 100; ++i) t[i] = {static_cast<char>('0' + i / 10), static_cast<char>('0' + i % 10)};
  return t;
}();

// "%g" of a number into buf (at least 16 chars), exactly as the C conversion
// writes it but with a three-digit exponent; returns the length, or 0 for
// zero, a subnormal, inf, nan and magnitudes beyond about 1e-22 to 1e38,
// which the caller leaves to the C conversion.
//
// Six significant digits rounded to nearest, ties to even, from |x| 10^(5 - X)
// computed exactly, X being the decimal exponent after the rounding; then
// fixed notation with 5 - X decimals when -4 <= X < 6, else d.ddddde+XXX,
// trailing zeros of the fraction dropped in both.
int exactG(char* buf, double value) {
  std::uint64_t bits;
  std::memcpy(&bits, &value, sizeof bits);
  const int biased = static_cast<int>((bits >> 52) & 0x7FF);
  if (biased == 0 || biased == 0x7FF) return 0;
  const std::uint64_t m = (bits & ((1ULL << 52) - 1)) | (1ULL << 52);
  const int e2 = biased - 1075;

  // A guess of floor(log10 |x|), seldom one off (the loop settles it):
  // log2 |x| taken as the exponent plus the mantissa's 20 leading fraction
  // bits, times log10 2 as 315653 / 2^20, all in integers (the right shift
  // of a negative product rounds down).
  const std::int64_t log2x = (static_cast<std::int64_t>(e2 + 52) << 20) +
                             static_cast<std::int64_t>((m >> 32) & 0xFFFFF);
  int X = static_cast<int>((log2x * 315653) >> 40);
  std::uint64_t q = 0;
  int half = 0;
  for (int tries = 0;; ++tries) {
    if (tries == 3 || !scaleExactly(m, e2, 5 - X, q, half)) return 0;
    if (q >= 1000000) ++X;
    else if (q < 100000) --X;
    else break;
  }
  if (half > 0 || (half == 0 && (q & 1) != 0)) ++q;
  if (q == 1000000) {
    q = 100000;
    ++X;
  }

  char digits[6];
  const unsigned six = static_cast<unsigned>(q);
  std::memcpy(digits, twoDigits[six / 10000].data(), 2);
  std::memcpy(digits + 2, twoDigits[six / 100 % 100].data(), 2);
  std::memcpy(digits + 4, twoDigits[six % 100].data(), 2);
  int last = 5;  // the last digit that stays once trailing zeros go
  while (last > 0 && digits[last] == '0') --last;

  char* out = buf;
  if ((bits >> 63) != 0) *out++ = '-';
  if (X >= 0 && X < 6) {
    for (int i = 0; i <= X; ++i) *out++ = digits[i];
    if (last > X) {
      *out++ = '.';
      for (int i = X + 1; i <= last; ++i) *out++ = digits[i];
    }
  } else if (X < 0 && X >= -4) {
    *out++ = '0';
    *out++ = '.';
    for (int i = 0; i < -X - 1; ++i) *out++ = '0';
    for (int i = 0; i <= last; ++i) *out++ = digits[i];
  } else {
    *out++ = digits[0];
    if (last > 0) {
      *out++ = '.';
      for (int i = 1; i <= last; ++i) *out++ = digits[i];
    }
    *out++ = 'e';
    *out++ = X < 0 ? '-' : '+';
    const int a = X < 0 ? -X : X;
    *out++ = static_cast<char>('0' + a / 100);
    *out++ = static_cast<char>('0' + a / 10 % 10);
    *out++ = static_cast<char>('0' + a % 10);
  }
  return static_cast<int>(out - buf);
}

// "%g" of a whole number below 10^6 in magnitude: its digits as they are.
inline int smallWholeG(char* buf, double value) {
  char* out = buf;
  if (std::signbit(value)) *out++ = '-';
  unsigned whole = static_cast<unsigned>(std::fabs(value));
  char digits[8];
  int n = 0;
  do {
    digits[n++] = static_cast<char>('0' + whole % 10);
    whole /= 10;
  } while (whole != 0);
  while (n > 0) *out++ = digits[--n];
  return static_cast<int>(out - buf);
}

// "%g" without flags, width or precision.
void appendPlainG(std::string& out, double value) {
  char buf[32];
  const bool smallWhole =
      std::fabs(value) < 1e6 && static_cast<double>(static_cast<int>(value)) == value;
  int len = smallWhole ? smallWholeG(buf, value) : exactG(buf, value);
  if (len > 0) out.append(buf, static_cast<size_t>(len));
  else appendNumber(out, "%g", value);
}

// "%d" without flags or width: truncated toward zero.
void appendPlainWhole(std::string& out, double value) {
  const double whole = std::trunc(value);
  if (!(std::isfinite(whole) && std::fabs(whole) < 9.0e18)) {
    appendWhole(out, "", value);
    return;
  }
  char buf[24];
  std::to_chars_result r = std::to_chars(buf, buf + sizeof buf, static_cast<long long>(whole));
  out.append(buf, static_cast<size_t>(r.ptr - buf));
}

// A character of the flags, width and precision of a conversion (and '\0',
// which the set's terminator has always matched).
inline bool isModifier(char c) {
  switch (c) {
    case '-':
    case '+':
    case ' ':
    case '#':
    case '.':
    case '\0':
      return true;
    default:
      return c >= '0' && c <= '9';
  }
}

}  // namespace

void appendG(std::string& out, double value) { appendPlainG(out, value); }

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
    while (j < format.size() && isModifier(format[j])) ++j;
    if (j >= format.size()) {
      out.append(format.substr(i));
      break;
    }
    char conv = format[j];
    std::string_view modifiers = format.substr(start, j - start);
    char modText[48];
    size_t modLen = modifiers.size() < sizeof modText - 1 ? modifiers.size() : sizeof modText - 1;
    std::memcpy(modText, modifiers.data(), modLen);
    modText[modLen] = '\0';
    i = j + 1;

    FmtArg empty(0.0);
    const FmtArg& arg = next != last ? *next++ : empty;
    switch (conv) {
      case 'd':
      case 'i':
        if (arg.isText) out.append(arg.text);
        else if (modLen == 0) appendPlainWhole(out, arg.number);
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
        if (conv == 'g' && modLen == 0) {
          appendPlainG(out, arg.number);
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
