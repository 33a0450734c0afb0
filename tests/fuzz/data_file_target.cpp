// One data file through the reading and the element set-up, with the
// checks of what a successful read hands on (see data_file_target.h).
#include "tests/fuzz/data_file_target.h"

#include <stdlib.h>
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <string>

#include "driver/driver.h"
#include "driver/value_notation.h"
#include "elemmkup/elemmkup.h"
#include "platform/fatal.h"
#include "platform/textfile.h"
#include "tests/support/startup_setup.h"

namespace {

// Set once by prepareDataFileTarget and shared by every later input, so each run overwrites the
// same two files.
std::string scratchDir;
std::string dataPath;
std::string resultsPath;

// The files go first because rmdir removes only an empty directory.
void removeScratch() {
  std::remove(dataPath.c_str());
  std::remove(resultsPath.c_str());
  rmdir(scratchDir.c_str());
}

// The trap ends the process abnormally, which sets a broken check apart from a refused input. Exit
// handlers do not run then, so the scratch files stay behind.
[[noreturn]] void broken(const char* what) {
  std::fprintf(stderr, "data-file target: %s\n", what);
  std::fflush(stderr);
  __builtin_trap();
}

// What the grid calculation and the listings index with: checked after
// every read that was not refused.
void checkHandedOn(const DataFileValues& v, const ElementSetup& s) {
  if (!std::isfinite(v.nP) || !std::isfinite(v.nT)) broken("a grid count that is not finite");
  // The range is checked before the conversion to size_t, which would turn a negative count into a
  // huge one.
  if (v.nc < 1 || v.nc > maxComponents) broken("nc outside 1 to maxComponents");
  size_t nc = static_cast<size_t>(v.nc);
  if (v.icomp.size() != nc || v.feed.size() != nc) broken("icomp or feed not of nc entries");
  // The number is truncated before the test, so 0.9 counts as 0 and is broken. The negated
  // condition also catches a NaN, which fails both comparisons.
  for (double icomp : v.icomp)
    if (!(std::trunc(icomp) >= 1 && std::trunc(icomp) <= makeupCount))
      broken("compound number outside the make-up table");
  if (s.nelem < 1 || s.nelem > elementCountInTable) broken("nelem outside 1 to 27");
  size_t nelem = static_cast<size_t>(s.nelem);
  if (s.elementNo.size() != nelem || s.symbol.size() != nelem || s.Ae.size() != nelem ||
      s.lambdaFrom.size() != nelem)
    broken("element lists not of nelem entries");
  if (s.aik.size() != nc || s.solverAik.size() != nc) broken("element matrix not of nc rows");
  for (const Vector& row : s.aik)
    if (row.size() != nelem) broken("element matrix row not of nelem columns");
  // The solve may use fewer balances than there are elements, so solver rows and totals need at
  // least ne entries, while the listing's rows above must have exactly nelem.
  if (s.ne < 1 || s.ne > s.nelem) broken("ne outside 1 to nelem");
  for (const Vector& row : s.solverAik)
    if (row.size() < static_cast<size_t>(s.ne)) broken("solver matrix row shorter than ne");
  if (s.solverAe.size() < static_cast<size_t>(s.ne)) broken("solver totals shorter than ne");
  // Besides -1, a value must index the ne multipliers: with ne = 2, the values -1, 0 and 1 pass
  // and 2 is broken.
  for (int from : s.lambdaFrom)
    if (from < -1 || from >= s.ne) broken("multiplier index outside the solve's result");
}

}  // namespace

void prepareDataFileTarget() {
  static bool prepared = false;
  if (prepared) return;
  prepared = true;
  setValueNotationChars();
  setUpTables();
  // Fatal errors now arrive as the FatalErrorRaised that runDataFileInput catches, so a refusal
  // ends one input and not the process.
  setFatalHandler(throwFatalError);

  const char* tmp = std::getenv("TMPDIR");
  std::string pattern = std::string(tmp != nullptr && *tmp != '\0' ? tmp : "/tmp") + "/tavu-fuzz-XXXXXX";
  // mkdtemp replaces the six X characters in place, so pattern holds the real directory name
  // afterwards.
  if (mkdtemp(pattern.data()) == nullptr) broken("cannot make a scratch directory");
  scratchDir = pattern;
  dataPath = scratchDir + "/data.dat";
  resultsPath = scratchDir + "/results.txt";
  std::atexit(removeScratch);
}

DataFileOutcome runDataFileInput(const std::uint8_t* data, std::size_t size) {
  prepareDataFileTarget();
  if (std::FILE* f = std::fopen(dataPath.c_str(), "wb")) {
    // An empty input skips the write but still leaves an empty file to read.
    if (size > 0 && std::fwrite(data, 1, size, f) != size) broken("cannot write the data file");
    // Buffered bytes may reach the disk only here, so a failed write can first show at the close.
    if (std::fclose(f) != 0) broken("cannot write the data file");
  } else {
    broken("cannot create the data file");
  }

  int dataFileNo = fileOpen(dataPath, FileMode::read);
  int resultsFileNo = fileOpen(resultsPath, FileMode::write);
  if (dataFileNo < 0 || resultsFileNo < 0) broken("cannot open the scratch files");

  DataFileOutcome outcome;
  try {
    DataFileValues values = readDataFile(dataFileNo, resultsFileNo);
    ElementSetup setup = formElements(values);
    // The checks come before the listings, which index with these values.
    checkHandedOn(values, setup);
    writeElementsAndProperties(resultsFileNo, values, setup);
  } catch (const FatalErrorRaised& e) {
    outcome.refused = true;
    outcome.message = e.message;
  }
  // Reached after a refusal too, so repeated inputs do not use up open files.
  fileClose(dataFileNo);
  fileClose(resultsFileNo);
  return outcome;
}
