// The data file: its two title lines, its five value groups after their
// label lines, each echoed into the results file as it is read.

#include <cmath>
#include <optional>
#include <tuple>

#include "driver/driver.h"
#include "driver/value_notation.h"
#include "elemmkup/elemmkup.h"
#include "platform/fatal.h"
#include "platform/format.h"
#include "platform/textfile.h"

namespace {

// Name of a value of the data file in messages: "Pinit", "icomp[2]".
std::string valueName(const char* name, int index) {
  return index == 0 ? std::string(name) : formatText("%s[%d]", {name, index});
}

// One value where the data file expects a number: a value that fails and
// the end of input give 0; a list or a quoted text is refused, since no
// number could be taken from it.
double readNumberValue(int dataFileNo, const char* name, int index = 0) {
  ValueRead read = readValue(dataFileNo);
  if (read.readStatus == 0 && (read.form == ValueForm::list || read.form == ValueForm::text)) {
    const char* what = read.form == ValueForm::list ? "a list" : "a quoted text";
    fatalError(formatText("%s in the data file is %s, but a number is expected there",
                          {valueName(name, index), what}));
  }
  return read.value.number;
}

// Longest title or label line, line end not counted. A longer one is
// refused before it is read whole, so that a file whose line never ends
// (a device, say) cannot fill the memory.
constexpr size_t maxLineLength = 1048576;

// Skips the label line that stands before the group what.
void skipLabelLine(int dataFileNo, const char* what) {
  bool tooLong = false;
  fileReadLine(dataFileNo, maxLineLength, tooLong);
  if (tooLong)
    fatalError(formatText("the label line before %s in the data file is longer than 1 MiB", {what}));
}

// One axis of the grid after its label line: the count (truncated toward
// zero), the first value and the step, named by names and echoed as
// echoFormat shows them; then a count that is not finite is refused, as it
// would never end the grid's loop.
std::tuple<double, double, double> readGridAxis(int dataFileNo, int resultsFileNo,
                                                const char* const (&names)[3],
                                                std::string_view echoFormat, const char* what) {
  skipLabelLine(dataFileNo, formatText("%s, %s and %s", {names[0], names[1], names[2]}).c_str());
  const double count = std::trunc(readNumberValue(dataFileNo, names[0]));
  const double first = readNumberValue(dataFileNo, names[1]);
  const double step = readNumberValue(dataFileNo, names[2]);
  fileWrite(resultsFileNo, formatText(echoFormat, {count, first, step}));
  if (!std::isfinite(count))
    fatalError(formatText("%s=%g in the data file is not a finite number of %s",
                          {names[0], count, what}));
  return {count, first, step};
}

// Copies one title line unchanged into the results file.
void copyTitleLine(int dataFileNo, int resultsFileNo, int titleNo) {
  bool tooLong = false;
  std::optional<std::string> line = fileReadLine(dataFileNo, maxLineLength, tooLong);
  if (tooLong)
    fatalError(formatText("title line %d of the data file is longer than 1 MiB", {titleNo}));
  if (!line) {
    fatalError(titleNo == 1
                   ? "the data file is empty: it must begin with two title lines"
                   : "the data file ends after its first line: it must begin with two title lines");
  }
  fileWrite(resultsFileNo, *line);
}

}  // namespace

DataFileValues readDataFile(int dataFileNo, int resultsFileNo) {
  DataFileValues v;
  copyTitleLine(dataFileNo, resultsFileNo, 1);
  copyTitleLine(dataFileNo, resultsFileNo, 2);

  std::tie(v.nP, v.Pinit, v.Pinc) =
      readGridAxis(dataFileNo, resultsFileNo, {"nP", "Pinit", "Pinc"},
                   "nP=%d, Pinit=%g bar, Pinc=%g\n", "pressures");
  std::tie(v.nT, v.Tinit, v.Tinc) =
      readGridAxis(dataFileNo, resultsFileNo, {"nT", "Tinit", "Tinc"},
                   "nT=%d, Tinit=%g, Tinc=%g\n", "temperatures");

  skipLabelLine(dataFileNo, "nc");
  double nc = std::trunc(readNumberValue(dataFileNo, "nc"));
  fileWrite(resultsFileNo, formatText("nc=%d\n", {nc}));
  if (nc < 0) fatalError("repetition count must not be negative");
  // A larger count can only repeat compounds; refusing it here keeps a typo
  // from sizing the lists, the element matrix and the Jacobian without bound.
  if (!(nc <= maxComponents))
    fatalError(formatText("nc=%d in the data file is more than %d, the number of compounds in the "
                          "make-up table",
                          {nc, maxComponents}));
  v.nc = static_cast<int>(nc);
  v.icomp.assign(static_cast<size_t>(v.nc), 0.0);
  v.feed.assign(static_cast<size_t>(v.nc), 0.0);

  skipLabelLine(dataFileNo, "the compound numbers");
  for (int i = 1; i <= v.nc; ++i) {
    double icomp = readNumberValue(dataFileNo, "icomp", i);
    double row = std::trunc(icomp);
    if (!(row >= 1 && row <= makeupCount))
      fatalError(formatText("compound number %g in the data file is outside 1 to %d (icomp[%d])",
                            {icomp, makeupCount, i}));
    v.icomp[static_cast<size_t>(i - 1)] = icomp;
    const MakeupRow& makeup = makeupRow(static_cast<int>(row));
    fileWrite(resultsFileNo,
              formatText("icomp[%d]=%d, %s, %s\n", {i, icomp, makeup.formula, makeup.name}));
  }

  skipLabelLine(dataFileNo, "the feed amounts");
  for (int i = 1; i <= v.nc; ++i) {
    double feed = readNumberValue(dataFileNo, "feed", i);
    v.feed[static_cast<size_t>(i - 1)] = feed;
    // "%d": a fractional amount prints truncated; the value read is kept.
    fileWrite(resultsFileNo, formatText("gmol feed[%d]=%d\n", {i, feed}));
  }

  if (v.nc == 0)
    fatalError("nc=0 in the data file: the calculation needs at least one component");
  return v;
}
