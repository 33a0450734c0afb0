/*
 * Keeps the tests' files in one temporary directory, which scratchPath and scratchFile create
 * through scratchDir on first use.
 */
#include "tests/driver/scratch.h"

#include <filesystem>
#include <fstream>
#include <iterator>

#include <unistd.h>

namespace {

// Made on first use, removed when the test program ends.
struct ScratchDir {
  // The process id keeps test programs running at the same time apart.
  std::filesystem::path path = std::filesystem::temp_directory_path() /
                               ("tavu-driver-tests-" + std::to_string(::getpid()));
  ScratchDir() { std::filesystem::create_directories(path); }
  ~ScratchDir() {
    // With an error code remove_all reports a failed removal without throwing out of the
    // destructor.
    std::error_code ignored;
    std::filesystem::remove_all(path, ignored);
  }
};

std::string scratchDir() {
  static const ScratchDir dir;
  return dir.path.string();
}

}  // namespace

std::string scratchPath(const std::string& name) { return scratchDir() + "/" + name; }

std::string scratchFile(const std::string& name, const std::string& bytes) {
  std::string path = scratchPath(name);
  // The unnamed stream closes here, before the path is returned.
  std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
  return path;
}

std::string fileBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}
