// The calculation after the dialogue, from the results file created to the
// last grid block, with the refusals that come before the grid.

#include <cmath>

#include "driver/driver.h"
#include "platform/fatal.h"
#include "platform/format.h"
#include "platform/textfile.h"

namespace {

// Creating the results file empties it: when it is the data file (the same
// name, another path to it, a link), the data would be lost before it is
// read. A data file that failed to open ends the run at its first read.
void refuseResultsFileThatIsDataFile(int dataFileNo, const std::string& resultsFileName) {
  if (dataFileNo < 0 || !isSameFile(dataFileNo, resultsFileName)) return;
  fatalError(formatText("the results file %s is the data file %s: choose another name",
                        {resultsFileName, fileNameOf(dataFileNo)}));
}

// Two runs given one results name would interleave their blocks: the file
// stays locked for the whole run, and one locked by another run is refused
// before anything in it is touched.
void lockResultsFile(const std::string& resultsFileName) {
  if (!fileLockExclusive(resultsFileName, false))
    fatalError(formatText("the results file %s is being written by another run", {resultsFileName}));
}

// An element total that is negative or not finite, or a feed without any
// matter, leaves the grid nothing to balance: refused before its first point.
void refuseUnsolvableFeed(const ElementSetup& s) {
  bool anything = false;
  for (int k = 0; k < s.nelem; ++k) {
    if (!(s.Ae[k] >= 0) || !std::isfinite(s.Ae[k]))
      fatalError(formatText("the feed gives element %s a total of %g gmol (Ae[%d]): an element "
                            "total must be finite and not negative",
                            {s.symbol[k], s.Ae[k], k + 1}));
    if (s.Ae[k] != 0) anything = true;
  }
  if (!anything) fatalError("the feed holds nothing: every element total Ae[k] is 0 gmol");
}

}  // namespace

void runCalculation(int dataFileNo, const std::string& resultsFileName) {
  refuseResultsFileThatIsDataFile(dataFileNo, resultsFileName);
  lockResultsFile(resultsFileName);
  // The results file is created empty, then gets the header in an opening
  // of its own.
  fileClose(fileOpen(resultsFileName, FileMode::write));
  writeReportHeader(1, resultsFileName);
  int resultsFileNo = fileOpen(resultsFileName, FileMode::append);
  DataFileValues values = readDataFile(dataFileNo, resultsFileNo);

  // The element balances and their listings; the data file stays open.
  ElementSetup setup = formElements(values);
  writeElementsAndProperties(resultsFileNo, values, setup);
  fileClose(resultsFileNo);
  refuseUnsolvableFeed(setup);

  // Both fugacity models over the grid.
  runGrid(values, setup, resultsFileName);
}
