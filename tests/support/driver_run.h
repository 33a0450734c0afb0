// End-to-end runs of the main calculation: a data file written into a
// scratch directory, the two file names typed, the results file read back.
#pragma once

#include <string>
#include <vector>

#include "tests/support/run_program.h"

struct DriverRun {
  RunResult run;
  std::string results;  // the results file, line ends as written
};

// Runs tavu in a new scratch directory with data as "data.dat", typing
// "data.dat" and "results.txt" at the two prompts.
DriverRun runWithData(const std::string& name, const std::string& data);

// A data file from its five groups, LF line ends.
std::string dataFile(const std::string& pressures, const std::string& temperatures,
                     const std::string& nc, const std::string& icomp, const std::string& feed);

// The lines of a text with CR LF line ends, without them; a bare LF or CR
// inside a line fails the test.
std::vector<std::string> crLfLines(const std::string& text);
