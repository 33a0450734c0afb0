#include "platform/textfile.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "platform/fatal.h"
#include "platform/format.h"

namespace {

struct OpenFile {
  std::FILE* stream = nullptr;
  std::string name;
  bool reading = false;
  bool ended = false;  // a reader met 0x1A or the end of the file
};

// File numbers start at 3, after the console's standard streams.
constexpr int firstFileNo = 3;
std::vector<OpenFile> files;

OpenFile& fileFor(int fileNo) {
  size_t slot = static_cast<size_t>(fileNo - firstFileNo);
  if (fileNo < firstFileNo || slot >= files.size() || files[slot].stream == nullptr)
    fatalError(formatText("bad file number (%d)", {fileNo}));
  return files[slot];
}

[[noreturn]] void writeFailed(const OpenFile& file, int errorCode) {
  fatalError(formatText("can't write to file %s (%s)",
                        {file.name, std::strerror(errorCode != 0 ? errorCode : EIO)}));
}

}  // namespace

int fileOpen(std::string_view name, FileMode mode) {
  if (name.empty() || name.find('\0') != std::string_view::npos) return -1;
  std::string path(name);
  const char* how = mode == FileMode::read ? "rb" : mode == FileMode::write ? "wb" : "ab";
  std::FILE* stream = std::fopen(path.c_str(), how);
  if (stream == nullptr) return -1;
  size_t slot = 0;
  while (slot < files.size() && files[slot].stream != nullptr) ++slot;
  if (slot == files.size()) files.emplace_back();
  files[slot] = OpenFile{stream, std::move(path), mode == FileMode::read, false};
  return static_cast<int>(slot) + firstFileNo;
}

void fileWrite(int fileNo, std::string_view text) {
  OpenFile& file = fileFor(fileNo);
  // Line ends become CR LF; the whole text goes out in one write.
  char local[4096];
  std::string big;
  char* out = local;
  size_t need = text.size() * 2;
  if (need > sizeof local) {
    big.resize(need);
    out = big.data();
  }
  size_t n = 0;
  for (char c : text) {
    if (c == '\n') out[n++] = '\r';
    out[n++] = c;
  }
  errno = 0;
  if (std::fwrite(out, 1, n, file.stream) != n || std::ferror(file.stream)) writeFailed(file, errno);
}

void fileClose(int fileNo) {
  OpenFile& file = fileFor(fileNo);
  std::FILE* stream = file.stream;
  file.stream = nullptr;
  errno = 0;
  bool failed = std::ferror(stream) != 0;
  failed = std::fclose(stream) != 0 || failed;
  if (failed && !file.reading) writeFailed(file, errno);
}

int fileReadChar(int fileNo) {
  OpenFile& file = fileFor(fileNo);
  while (!file.ended) {
    int c = std::getc(file.stream);
    if (c == EOF || c == 0x1A) {
      file.ended = true;
      break;
    }
    if (c != '\r') return c;
  }
  return -1;
}

std::optional<std::string> fileReadLine(int fileNo) {
  std::string line;
  for (;;) {
    int c = fileReadChar(fileNo);
    if (c < 0) break;
    line.push_back(static_cast<char>(c));
    if (c == '\n') return line;
  }
  if (line.empty()) return std::nullopt;
  return line;
}
