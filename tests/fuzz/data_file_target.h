// One data file, given as bytes, through the reading of the data file and
// the forming of the element balances, in-process. Shared by the libFuzzer
// target and the replay of its corpus in the regular test suite.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

// Sets up once what the start-up stages would: the value reader's character
// sets, the constants, the property table and the gas constant; a scratch
// directory of its own for the data and results files; the fatal-error path
// throwing FatalErrorRaised instead of ending the process.
void prepareDataFileTarget();

struct DataFileOutcome {
  bool refused = false;  // ended on the fatal-error path
  std::string message;   // its message
};

// Writes the bytes to a data file, opens it and a results file, reads the
// data file with its echo, forms the elements present and the element
// matrix and writes the element, property and heat-capacity listings; closes
// both files. An input that ends on the fatal-error path is an orderly end.
// Aborts (a finding) when a successful read hands on values outside what the
// grid calculation relies on.
DataFileOutcome runDataFileInput(const std::uint8_t* data, std::size_t size);
