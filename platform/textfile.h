// Text files by name in the working directory, addressed by file number.
//
// Writing turns every "\n" into CR LF. Reading drops CR bytes and takes a
// 0x1A byte as the end of the input. A failed open gives the file number -1;
// using it (or any number that is not open) ends the program with
// "bad file number (N)". A write or close that fails (a full disk, say) ends
// the program with a message naming the file, so no lost output is reported
// as a finished run; the file is first cut back to its length at the
// opening, so it ends with a whole block. A write beyond the file size limit
// fails in the same way (the signal that would kill the process is ignored).
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

enum class FileMode { read, write, append };

int fileOpen(std::string_view name, FileMode mode);
void fileWrite(int fileNo, std::string_view text);
void fileClose(int fileNo);

// The next line with its line end, or the rest of the file when it has none;
// nothing when the input is already at its end.
std::optional<std::string> fileReadLine(int fileNo);

// The same, for a line of at most maxLength characters before its line end.
// A longer line is not read whole: the read stops at its first character
// past maxLength, sets tooLong and gives nothing.
std::optional<std::string> fileReadLine(int fileNo, std::size_t maxLength, bool& tooLong);

// The next byte of the input (CR dropped), or -1 at the end of the input.
int fileReadChar(int fileNo);

// The name the open file fileNo was opened by.
const std::string& fileNameOf(int fileNo);

// Whether name (links followed) is the open file fileNo: the same device
// and inode. A name that leads to no file is not the open file.
bool isSameFile(int fileNo, std::string_view name);

// Takes an exclusive advisory lock (flock) on the file name, created empty
// when it does not exist, never emptied; with wait, until the holder lets go.
// False only when another process holds it and wait is not set. Where no
// lock can be had (the file cannot be opened, the file system has no locks)
// it goes on without one and gives true, as for anything but a regular file
// (a device such as /dev/null); a lock this process holds already counts as
// taken. Held until fileUnlock or the exit.
bool fileLockExclusive(std::string_view name, bool wait);
// Lets go of the lock taken under this name, if any.
void fileUnlock(std::string_view name);
