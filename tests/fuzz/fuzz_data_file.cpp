// libFuzzer target: arbitrary bytes as the data file (see data_file_target.h).
#include <cstddef>
#include <cstdint>

#include "tests/fuzz/data_file_target.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  prepareDataFileTarget();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  runDataFileInput(data, size);
  return 0;
}
