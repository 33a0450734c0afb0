// The text-file layer: CR LF line ends, the end-of-file character, file
// numbers, and write failures that end the program naming the file.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <unistd.h>

#include <filesystem>
#include <vector>

#include "platform/fatal.h"
#include "platform/textfile.h"
#include "tests/support/fatal_capture.h"
#include "tests/support/run_program.h"

namespace {

class TextFile : public ::testing::Test {
 protected:
  void SetUp() override {
    setFatalHandler(throwFatalError);
    dir = makeScratchDir("textfile");
  }
  void TearDown() override { setFatalHandler(nullptr); }
  std::string dir;
};

TEST_F(TextFile, WritesCrLfLineEndsAndAppends) {
  std::string path = dir + "/out.txt";
  int f = fileOpen(path, FileMode::write);
  ASSERT_GE(f, 3);
  fileWrite(f, "one\ntwo");
  fileClose(f);
  f = fileOpen(path, FileMode::append);
  fileWrite(f, "\nthree\n");
  fileClose(f);
  EXPECT_EQ(readFileBytes(path), "one\r\ntwo\r\nthree\r\n");
  f = fileOpen(path, FileMode::write);  // writing empties the file
  fileClose(f);
  EXPECT_EQ(readFileBytes(path), "");
}

TEST_F(TextFile, ReadingDropsCrAndStopsAt0x1A) {
  std::string path = dir + "/in.txt";
  writeFileBytes(path, "title\r\nsecond\n12\x1a" "after");
  int f = fileOpen(path, FileMode::read);
  EXPECT_EQ(fileReadLine(f).value(), "title\n");
  EXPECT_EQ(fileReadLine(f).value(), "second\n");
  EXPECT_EQ(fileReadChar(f), '1');
  EXPECT_EQ(fileReadLine(f).value(), "2");  // the rest, without a line end
  EXPECT_FALSE(fileReadLine(f).has_value());
  EXPECT_EQ(fileReadChar(f), -1);
  fileClose(f);
}

TEST_F(TextFile, FailedOpensGiveMinusOneAndItsUseIsFatal) {
  EXPECT_EQ(fileOpen(dir + "/missing/x.txt", FileMode::write), -1);
  EXPECT_EQ(fileOpen(dir + "/absent.txt", FileMode::read), -1);
  EXPECT_EQ(fileOpen("", FileMode::read), -1);
  EXPECT_EQ(fatalMessageOf([] { fileWrite(-1, "x"); }), "bad file number (-1)");
  EXPECT_EQ(fatalMessageOf([] { fileReadLine(-1); }), "bad file number (-1)");
  EXPECT_EQ(fatalMessageOf([] { fileClose(-1); }), "bad file number (-1)");
  EXPECT_EQ(fatalMessageOf([] { fileClose(99); }), "bad file number (99)");
}

TEST_F(TextFile, AFullDiskEndsTheProgramNamingTheFile) {
  if (!std::filesystem::exists("/dev/full")) GTEST_SKIP() << "no /dev/full";
  int f = fileOpen("/dev/full", FileMode::write);
  ASSERT_GE(f, 3);
  // Small writes are buffered; the failure shows at the latest at the close.
  EXPECT_EQ(fatalMessageOf([&] {
              fileWrite(f, "a block\n");
              fileClose(f);
            }),
            "can't write to file /dev/full (No space left on device)");
}

// Output beyond the 4096-byte buffer goes to the system at the write that
// overflows it, so its failure shows there, before the close; the close
// then reports the failure once more, and the file number is free again.
TEST_F(TextFile, AWriteBeyondTheBufferFailsAtOnce) {
  if (!std::filesystem::exists("/dev/full")) GTEST_SKIP() << "no /dev/full";
  int f = fileOpen("/dev/full", FileMode::append);
  ASSERT_GE(f, 3);
  fileWrite(f, std::string(3000, 'x'));
  EXPECT_EQ(fatalMessageOf([&] { fileWrite(f, std::string(1200, 'y')); }),
            "can't write to file /dev/full (No space left on device)");
  EXPECT_EQ(fatalMessageOf([&] { fileClose(f); }), "can't write to file /dev/full (Input/output error)");
  std::string path = dir + "/again.txt";
  EXPECT_EQ(fileOpen(path, FileMode::write), f);
  fileWrite(f, "a\nb\n");
  fileClose(f);
  EXPECT_EQ(readFileBytes(path), "a\r\nb\r\n");
}

// A bounded line read gives a line of up to the bound, line end not
// counted, as the plain read does; a longer one it reports, having read
// only one character past the bound, so the rest stays unread.
TEST_F(TextFile, ABoundedLineReadStopsPastItsBound) {
  struct Case {
    const char* bytes;
    std::optional<std::string> line;  // nothing when too long or at the end
    bool tooLong;
    int nextChar;  // what the input holds after the read
  };
  const std::vector<Case> cases = {
      {"abcd\nx", "abcd\n", false, 'x'},
      {"abcd\r\nx", "abcd\n", false, 'x'},
      {"abcd", "abcd", false, -1},
      {"ab\n", "ab\n", false, -1},
      {"abcde\nx", std::nullopt, true, '\n'},
      {"abcdefgh", std::nullopt, true, 'f'},
      {"", std::nullopt, false, -1},
  };
  std::string path = dir + "/line.txt";
  for (const Case& c : cases) {
    writeFileBytes(path, c.bytes);
    int f = fileOpen(path, FileMode::read);
    bool tooLong = !c.tooLong;
    EXPECT_EQ(fileReadLine(f, 4, tooLong), c.line) << c.bytes;
    EXPECT_EQ(tooLong, c.tooLong) << c.bytes;
    EXPECT_EQ(fileReadChar(f), c.nextChar) << c.bytes;
    fileClose(f);
  }
}

// The same file is the same device and inode, by any name that leads to
// it; a copy, another file or a name that leads nowhere is not.
TEST_F(TextFile, SameFileByDeviceAndInode) {
  const std::string data = dir + "/data.dat";
  writeFileBytes(data, "title\n");
  writeFileBytes(dir + "/copy.dat", "title\n");
  ASSERT_EQ(link(data.c_str(), (dir + "/hard.dat").c_str()), 0);
  ASSERT_EQ(symlink("data.dat", (dir + "/soft.dat").c_str()), 0);
  ASSERT_EQ(symlink("missing.dat", (dir + "/dangling.dat").c_str()), 0);
  const std::vector<std::pair<std::string, bool>> cases = {
      {data, true},
      {dir + "/./data.dat", true},
      {dir + "/hard.dat", true},
      {dir + "/soft.dat", true},
      {dir + "/copy.dat", false},
      {dir + "/missing.dat", false},
      {dir + "/dangling.dat", false},
      {"", false},
  };
  for (FileMode mode : {FileMode::read, FileMode::append}) {
    int f = fileOpen(data, mode);
    ASSERT_GE(f, 3);
    EXPECT_EQ(fileNameOf(f), data);
    for (const auto& [name, same] : cases) EXPECT_EQ(isSameFile(f, name), same) << name;
    fileClose(f);
  }
}

// Whether a descriptor of its own, as another run would open, can lock the
// file now; it lets go again at once.
bool othersCanLock(const std::string& path) {
  int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
  bool can = fd >= 0 && flock(fd, LOCK_EX | LOCK_NB) == 0;
  if (fd >= 0) close(fd);
  return can;
}

// A lock held elsewhere refuses without touching the file; one taken here
// is exclusive until let go, and counts as taken under any name of the file;
// where no lock can be had, or for a device, the caller goes on without one.
TEST_F(TextFile, ExclusiveLocks) {
  std::string path = dir + "/locked.txt";
  writeFileBytes(path, "earlier\r\n");
  {
    int other = open(path.c_str(), O_RDONLY | O_CLOEXEC);
    ASSERT_EQ(flock(other, LOCK_EX | LOCK_NB), 0);
    EXPECT_FALSE(fileLockExclusive(path, false));
    close(other);
  }
  EXPECT_EQ(readFileBytes(path), "earlier\r\n");

  EXPECT_TRUE(fileLockExclusive(path, false));
  EXPECT_FALSE(othersCanLock(path));
  EXPECT_TRUE(fileLockExclusive(dir + "/./locked.txt", false));
  EXPECT_EQ(readFileBytes(path), "earlier\r\n");
  fileUnlock(path);
  EXPECT_TRUE(othersCanLock(path));

  // A missing file is created empty; one that cannot be opened has no lock.
  std::string fresh = dir + "/fresh.txt";
  EXPECT_TRUE(fileLockExclusive(fresh, false));
  EXPECT_EQ(readFileBytes(fresh), "");
  EXPECT_FALSE(othersCanLock(fresh));
  fileUnlock(fresh);
  EXPECT_TRUE(fileLockExclusive(dir + "/missing/x.txt", false));
  EXPECT_FALSE(fileExists(dir + "/missing"));
  EXPECT_TRUE(fileLockExclusive("", false));

  // A device is shared by every run and never locked.
  int other = open("/dev/null", O_RDONLY | O_CLOEXEC);
  ASSERT_EQ(flock(other, LOCK_EX | LOCK_NB), 0);
  EXPECT_TRUE(fileLockExclusive("/dev/null", false));
  close(other);
}

}  // namespace
