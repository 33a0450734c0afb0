/*
 * Splits a fixture file into records, first by line and then by tab.
 */
#include "fixture_file.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

std::vector<Record> readFixture(const std::string& name) {
  std::ifstream in(std::string(TAVU_TEST_DATA) + "/" + name, std::ios::binary);
  // An ASSERT cannot be used in a function that returns a value, so after a failure the caller
  // still gets an empty list.
  EXPECT_TRUE(in.is_open()) << name;
  std::vector<Record> records;
  std::string line;
  bool header = true;
  while (std::getline(in, line)) {
    if (header) {
      header = false;
      continue;
    }
    Record fields;
    std::istringstream cells(line);
    std::string cell;
    while (std::getline(cells, cell, '\t')) fields.push_back(cell);
    records.push_back(fields);
  }
  return records;
}
