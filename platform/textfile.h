// Text files by name in the working directory, addressed by file number.
//
// Writing turns every "\n" into CR LF. Reading drops CR bytes and takes a
// 0x1A byte as the end of the input. A failed open gives the file number -1;
// using it (or any number that is not open) ends the program with
// "bad file number (N)". A write or close that fails (a full disk, say) ends
// the program with a message naming the file, so no lost output is reported
// as a finished run.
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
