// Tab-separated fixture files under tests/tables/data: a header line, then
// one record per line.
#pragma once

#include <string>
#include <vector>

using Record = std::vector<std::string>;

// The records of TAVU_TEST_DATA/name without its header line; fails the
// current test when the file cannot be read.
std::vector<Record> readFixture(const std::string& name);
