// The seed corpus of the data-file fuzz target, and every input the fuzzer
// found that once broke the reading, replayed in the regular build (and so
// under the sanitizers of the sanitizer pass): each must end as a normal read
// or as a refusal with a message.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "tests/fuzz/data_file_target.h"
#include "tests/support/run_program.h"

namespace {

std::vector<std::filesystem::path> corpusFiles() {
  std::vector<std::filesystem::path> files;
  for (const auto& entry : std::filesystem::directory_iterator(FUZZ_CORPUS))
    if (entry.is_regular_file()) files.push_back(entry.path());
  std::sort(files.begin(), files.end());
  return files;
}

DataFileOutcome replay(const std::string& name) {
  std::string bytes = readFileBytes(std::string(FUZZ_CORPUS) + "/" + name);
  return runDataFileInput(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size());
}

TEST(FuzzCorpus, EveryInputEndsAsAReadOrARefusalWithAMessage) {
  std::vector<std::filesystem::path> files = corpusFiles();
  ASSERT_FALSE(files.empty());
  for (const auto& file : files) {
    DataFileOutcome outcome = replay(file.filename().string());
    if (outcome.refused) {
      EXPECT_FALSE(outcome.message.empty()) << file;
    }
  }
}

// A few inputs whose end is known, so that a target that refused everything
// (or nothing) would not pass unnoticed.
TEST(FuzzCorpus, KnownInputsEndAsExpected) {
  struct Known {
    const char* name;
    bool refused;
    const char* message;
  };
  const Known known[] = {
      {"plain.dat", false, ""},
      {"crlf.dat", false, ""},
      // The label after the pressures is read as values: nT, Tinit and Tinc
      // are 0, nc is the 3 of the temperatures and icomp[1] fails on a label.
      {"trailing-blank-shifts-groups.dat", true,
       "compound number 0 in the data file is outside 1 to 618 (icomp[1])"},
      {"nc-negative.dat", true, "repetition count must not be negative"},
      {"compound-116-7.dat", false, ""},
      {"empty.dat", true, "the data file is empty: it must begin with two title lines"},
  };
  for (const Known& k : known) {
    DataFileOutcome outcome = replay(k.name);
    EXPECT_EQ(outcome.refused, k.refused) << k.name << ": " << outcome.message;
    EXPECT_EQ(outcome.message, k.message) << k.name;
  }
}

}  // namespace
