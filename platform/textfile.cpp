// Text files addressed by file number: CR LF on writing, CR and 0x1A on
// reading, cut back on a failed write, and the results file's lock.

#include "platform/textfile.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "platform/fatal.h"
#include "platform/format.h"

namespace {

// A file open for reading goes through a C stream. A file open for writing
// or appending is a descriptor with a buffer of its own that works as a
// fully buffered C stream does: handed to the system once it holds more
// than the buffer size, at the close, and at the exit; but an opening, one
// block written and the close cost three system calls (open, write, close)
// and no allocation once the buffer has grown.
struct OpenFile {
  std::FILE* stream = nullptr;  // reading
  int fd = -1;                  // writing or appending
  std::string name;
  std::string pending;          // written but not yet handed to the system
  bool reading = false;
  bool ended = false;   // a reader met 0x1A or the end of the file
  bool failed = false;  // a write failed: the close reports it again
  bool appending = false;
  // Bytes handed to the system since the opening. The file's length at the
  // opening is its length now less these (0 for a file opened for writing),
  // found only when it is needed, so that an opening costs no extra call.
  off_t written = 0;
};

// The buffer size of a C stream on a regular file.
constexpr size_t bufferSize = 4096;

// File numbers start at 3, after the console's standard streams.
constexpr int firstFileNo = 3;
std::vector<OpenFile> files;

bool isOpen(const OpenFile& file) { return file.stream != nullptr || file.fd >= 0; }

OpenFile& fileFor(int fileNo) {
  size_t slot = static_cast<size_t>(fileNo - firstFileNo);
  if (fileNo < firstFileNo || slot >= files.size() || !isOpen(files[slot]))
    fatalError(formatText("bad file number (%d)", {fileNo}));
  return files[slot];
}

[[noreturn]] void writeFailed(const OpenFile& file, int errorCode) {
  fatalError(formatText("can't write to file %s (%s)",
                        {file.name, std::strerror(errorCode != 0 ? errorCode : EIO)}));
}

// Hands the buffer to the system, resuming after partial writes; the error
// code when a write fails. The buffer is empty afterwards either way.
int flushPending(OpenFile& file) {
  const char* p = file.pending.data();
  size_t left = file.pending.size();
  int errorCode = 0;
  while (left > 0) {
    ssize_t n = ::write(file.fd, p, left);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      errorCode = n < 0 ? errno : EIO;
      break;
    }
    p += n;
    left -= static_cast<size_t>(n);
    file.written += n;
  }
  file.pending.clear();
  return errorCode;
}

// The length the file had at its opening; -1 when it cannot be told (the
// file is shorter now than what this opening wrote to it).
off_t lengthAtOpening(const OpenFile& file, off_t lengthNow) {
  if (!file.appending) return 0;
  if (lengthNow < file.written) return -1;
  return lengthNow - file.written;
}

// After a failed write or close the file is cut back to its length at the
// opening, so that it ends with the last whole block of an earlier opening
// rather than inside the block that failed: through its descriptor while it
// is open, by its name once the descriptor is gone. Devices and pipes stay
// as they are.
void cutBack(OpenFile& file) {
  const bool open = file.fd >= 0;
  struct stat st {};
  if ((open ? ::fstat(file.fd, &st) : ::stat(file.name.c_str(), &st)) != 0 || !S_ISREG(st.st_mode))
    return;
  off_t length = lengthAtOpening(file, st.st_size);
  if (length < 0) return;
  if ((open ? ::ftruncate(file.fd, length) : ::truncate(file.name.c_str(), length)) == 0)
    file.written = 0;
}

// What is still buffered reaches the file at the exit, as a C stream's
// would; a failure there goes unreported, as it would there, but the file
// is cut back to its length at the opening all the same.
void flushAllAtExit() {
  for (OpenFile& file : files)
    if (file.fd >= 0 && flushPending(file) != 0) cutBack(file);
}

// text with every "\n" as CR LF, appended to out.
void appendCrLf(std::string& out, std::string_view text) {
  size_t from = 0;
  for (;;) {
    size_t at = text.find('\n', from);
    if (at == std::string_view::npos) break;
    out.append(text.data() + from, at - from);
    out.append("\r\n", 2);
    from = at + 1;
  }
  out.append(text.data() + from, text.size() - from);
}

// An exclusive lock this process holds, on the file that had the name when
// the lock was taken; the descriptor is kept open as long as the lock.
struct HeldLock {
  std::string name;
  dev_t device = 0;
  ino_t inode = 0;
  int fd = -1;
};
std::vector<HeldLock> heldLocks;

}  // namespace

bool fileLockExclusive(std::string_view name, bool wait) {
  if (name.empty() || name.find('\0') != std::string_view::npos) return true;
  std::string path(name);
  // Never emptied here; non-blocking so that a pipe does not wait for its
  // other end.
  int fd = ::open(path.c_str(), O_RDONLY | O_CREAT | O_NONBLOCK | O_NOCTTY | O_CLOEXEC, 0666);
  if (fd < 0) return true;
  // Only a regular file can get mixed blocks; a device such as /dev/null
  // is shared by every run and stays unlocked.
  struct stat st {};
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    ::close(fd);
    return true;
  }
  // Locks of one process on one file, through two descriptors, would
  // conflict: a lock held already counts as taken.
  for (const HeldLock& held : heldLocks)
    if (held.device == st.st_dev && held.inode == st.st_ino) {
      ::close(fd);
      return true;
    }
  int rc;
  do rc = ::flock(fd, LOCK_EX | (wait ? 0 : LOCK_NB));
  while (rc != 0 && errno == EINTR);
  if (rc != 0) {
    const bool heldElsewhere = errno == EWOULDBLOCK;
    ::close(fd);
    return !heldElsewhere;
  }
  heldLocks.push_back({path, st.st_dev, st.st_ino, fd});
  return true;
}

void fileUnlock(std::string_view name) {
  for (size_t i = 0; i < heldLocks.size(); ++i)
    if (heldLocks[i].name == name) {
      ::close(heldLocks[i].fd);
      heldLocks.erase(heldLocks.begin() + static_cast<long>(i));
      return;
    }
}

int fileOpen(std::string_view name, FileMode mode) {
  if (name.empty() || name.find('\0') != std::string_view::npos) return -1;
  size_t slot = 0;
  while (slot < files.size() && isOpen(files[slot])) ++slot;
  if (slot == files.size()) files.emplace_back();
  OpenFile& file = files[slot];
  file.name.assign(name);
  if (mode == FileMode::read) {
    file.stream = std::fopen(file.name.c_str(), "rb");
    if (file.stream == nullptr) return -1;
  } else {
    // A write beyond the file size limit then fails with EFBIG and takes
    // the write-failure path, instead of killing the process in the middle
    // of a block.
    static const bool flushAtExit = [] {
      std::signal(SIGXFSZ, SIG_IGN);
      return std::atexit(flushAllAtExit) == 0;
    }();
    (void)flushAtExit;
    const int how = O_WRONLY | O_CREAT | (mode == FileMode::write ? O_TRUNC : O_APPEND);
    file.fd = ::open(file.name.c_str(), how, 0666);
    if (file.fd < 0) return -1;
  }
  file.pending.clear();
  file.reading = mode == FileMode::read;
  file.ended = false;
  file.failed = false;
  file.appending = mode == FileMode::append;
  file.written = 0;
  return static_cast<int>(slot) + firstFileNo;
}

void fileWrite(int fileNo, std::string_view text) {
  OpenFile& file = fileFor(fileNo);
  if (file.reading) {
    // A stream open for reading refuses the write.
    errno = 0;
    std::string converted;
    appendCrLf(converted, text);
    if (std::fwrite(converted.data(), 1, converted.size(), file.stream) != converted.size() ||
        std::ferror(file.stream))
      writeFailed(file, errno);
    return;
  }
  // Line ends become CR LF; the buffer goes out once it holds more than its
  // size, else at the close.
  appendCrLf(file.pending, text);
  if (file.pending.size() > bufferSize) {
    int errorCode = flushPending(file);
    if (errorCode != 0) {
      file.failed = true;
      cutBack(file);
      writeFailed(file, errorCode);
    }
  }
}

void fileClose(int fileNo) {
  OpenFile& file = fileFor(fileNo);
  if (file.reading) {
    std::FILE* stream = file.stream;
    file.stream = nullptr;
    std::fclose(stream);
    return;
  }
  // A failure of the last write, of the close, or of an earlier write (then
  // with no error code of its own, as a C stream reports it) is fatal.
  const int fd = file.fd;
  int errorCode = flushPending(file);
  bool failed = file.failed || errorCode != 0;
  if (failed) cutBack(file);
  file.fd = -1;
  errno = 0;
  if (::close(fd) != 0) {
    errorCode = errno;
    if (!failed) cutBack(file);
    failed = true;
  }
  if (failed) writeFailed(file, errorCode);
}

int fileReadChar(int fileNo) {
  OpenFile& file = fileFor(fileNo);
  // A file open for writing has nothing to read.
  if (!file.reading) file.ended = true;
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
  bool tooLong = false;
  return fileReadLine(fileNo, std::string::npos, tooLong);
}

std::optional<std::string> fileReadLine(int fileNo, size_t maxLength, bool& tooLong) {
  tooLong = false;
  std::string line;
  for (;;) {
    int c = fileReadChar(fileNo);
    if (c < 0) break;
    if (c == '\n') {
      line.push_back('\n');
      return line;
    }
    if (line.size() == maxLength) {
      tooLong = true;
      return std::nullopt;
    }
    line.push_back(static_cast<char>(c));
  }
  if (line.empty()) return std::nullopt;
  return line;
}

const std::string& fileNameOf(int fileNo) { return fileFor(fileNo).name; }

bool isSameFile(int fileNo, std::string_view name) {
  const OpenFile& file = fileFor(fileNo);
  const int fd = file.reading ? ::fileno(file.stream) : file.fd;
  struct stat opened {};
  struct stat named {};
  if (::fstat(fd, &opened) != 0) return false;
  if (name.find('\0') != std::string_view::npos) return false;
  if (::stat(std::string(name).c_str(), &named) != 0) return false;
  return opened.st_dev == named.st_dev && opened.st_ino == named.st_ino;
}
