#include <gtest/gtest.h>

#include <cmath>
#include <limits>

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

}  // namespace
