#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <limits>
#include <random>
#include <string>

#include "platform/format.h"

namespace {

struct Case {
  const char* format;
  std::initializer_list<FmtArg> args;
  const char* expected;
};

TEST(Format, ConversionsAsTheResultsFilesUseThem) {
  const double inf = std::numeric_limits<double>::infinity();
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const Case cases[] = {
      {"%g", {1.197e-05}, "1.197e-005"},
      {"%g", {-1.132e-08}, "-1.132e-008"},
      {"%g", {1e100}, "1e+100"},
      {"%g", {1e-300}, "1e-300"},
      {"%g", {2.47e-09}, "2.47e-009"},
      {"%g", {1234567.0}, "1.23457e+006"},
      {"%g", {0.986923266}, "0.986923"},
      {"%g", {1000}, "1000"},
      {"%g", {726.85}, "726.85"},
      {"%g", {-0.0}, "-0"},
      {"%g", {inf}, "inf"},
      {"%g", {-inf}, "-inf"},
      {"%g", {nan}, "nan"},
      {"%g", {-nan}, "-nan"},
      {"%g", {0.0 * inf}, "-nan"},  // an invalid operation's NaN carries the sign bit
      {"%d", {2.5}, "2"},
      {"%d", {-2.9}, "-2"},
      {"%d", {116.7}, "116"},
      {"%d", {1e20}, "100000000000000000000"},
      {"%s", {"CH4"}, "CH4"},
      {"icomp[%d]=%d, %s, %s\n", {1, 116, "CH4", "methane"}, "icomp[1]=116, CH4, methane\n"},
      {"T=%g K, %g C, P=%g bar, %g atm\n", {1000, 1000 - 273.15, 1, 1 / 1.01325},
       "T=1000 K, 726.85 C, P=1 bar, 0.986923 atm\n"},
      {"100%% %g", {5}, "100% 5"},
      {"plain text", {}, "plain text"},
      {"%g and %g", {1}, "1 and 0"},  // a missing value prints as 0
  };
  for (const Case& c : cases) EXPECT_EQ(formatText(c.format, c.args), c.expected) << c.format;
}

TEST(Format, AppendsToWhatIsThere) {
  std::string out = "aik[1][k]= ";
  for (double v : {1.0, 4.0, 0.0}) appendFormat(out, "%g ", {v});
  EXPECT_EQ(out, "aik[1][k]= 1 4 0 ");
}

// "%g" as the C library writes it, the exponent then widened to three digits.
std::string cG(double value) {
  char buf[512];
  int len = std::snprintf(buf, sizeof buf, "%g", value);
  std::string s(buf, static_cast<size_t>(len));
  size_t e = s.find('e');
  if (e != std::string::npos) {
    size_t digits = e + 2;  // after the sign
    if (s.size() - digits < 3) s.insert(digits, 3 - (s.size() - digits), '0');
  }
  return s;
}

// "%g" takes its own exact conversion for most numbers; every digit must be
// the C library's: ties to even, the carry from 999999.5 into the exponent,
// the switch between fixed and exponent notation at 1e-5 and 1e6, the ends
// of the range it covers, and a wide spread of random numbers.
TEST(Format, GMatchesTheCLibraryDigitForDigit) {
  std::vector<double> values = {0.5, 2.5, 123456.5, 123457.5, 1234565, 1234575, 999999.5,
                                999999.49999999994, 9999995, 0.000099999950000000001, 0.0001,
                                1e-5, 1e-22, 1e-23, 1e38, 1e39, 5e-324, 2.2250738585072014e-308,
                                1.7976931348623157e308, 1000, 726.85, 0.986923266, -192589.307};
  for (int e = -330; e <= 310; ++e) {
    double p = std::pow(10.0, e);
    for (double v : {p, p * 9.999995, p * 1.000005})
      for (double w : {v, std::nextafter(v, 0.0), std::nextafter(v, HUGE_VAL)}) values.push_back(w);
  }
  std::mt19937_64 rng(20261226);
  for (int i = 0; i < 300000; ++i) {
    std::uint64_t r = rng();
    double v;
    switch (i % 4) {
      case 0: std::memcpy(&v, &r, sizeof v); break;  // any bit pattern
      case 1: v = std::pow(10.0, static_cast<double>(r % 64000) / 1000.0 - 25.0); break;
      case 2: {  // near a tie of the sixth digit
        double d = static_cast<double>(1000000 + r % 9000000 / 10 * 10 + 5);
        v = d * std::pow(10.0, static_cast<double>(static_cast<int>((r >> 32) % 60) - 30));
        if ((r >> 62) & 1) v = std::nextafter(v, (r >> 63) ? HUGE_VAL : 0.0);
        break;
      }
      default: v = std::ldexp(static_cast<double>(r % (1u << 20)), static_cast<int>((r >> 32) % 80) - 60);
    }
    values.push_back((r >> 61) & 1 ? -v : v);
  }
  int mismatches = 0;
  for (double v : values) {
    std::string expected = cG(v);
    std::string got;
    appendG(got, v);
    if (got != expected || formatText("%g", {v}) != expected) {
      if (++mismatches <= 10) ADD_FAILURE() << std::hexfloat << v << ": " << got << " instead of " << expected;
    }
  }
  EXPECT_EQ(mismatches, 0);
}

TEST(Format, WholeNumbersWithAndWithoutWidth) {
  const Case cases[] = {
      {"%d", {0.0}, "0"},
      {"%d", {-0.5}, "0"},
      {"%d", {-9.2e18}, "-9200000000000000000"},
      {"%d", {8.9e18}, "8900000000000000000"},
      {"%d", {std::numeric_limits<double>::infinity()}, "inf"},
      {"%5d|%-4d|%03d", {42, 7, 5}, "   42|7   |005"},
      {"%8.3g|%e", {3.14159, 1.5}, "    3.14|1.500000e+000"},
  };
  for (const Case& c : cases) EXPECT_EQ(formatText(c.format, c.args), c.expected) << c.format;
}

}  // namespace
