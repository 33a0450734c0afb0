// The value notation of the data file and its reader.
//
// A value is a number (optional sign; decimal digits with an optional point
// and exponent, or '#' and upper-case hexadecimal digits), a list in braces,
// a quoted text or a quoted character. The reader takes exactly one character
// past the end of every value, and skips blanks, tabs and line ends before it.
#pragma once

#include <string>

#include "math/elementwise.h"

// The reader's character sets, set once at start-up.
extern std::string DIGIT_CHARS;
extern std::string HEX_DIGIT_CHARS;
extern std::string NUMBER_START_CHARS;
extern std::string ESCAPE_LETTERS;
extern std::string ESCAPE_VALUES;

void setValueNotationChars();

// What the first character of a value made of it.
enum class ValueForm { none, number, character, text, list };

// readStatus 0: success; 1: failure, value 0; -1: end of input, value 0.
// A quoted text is the list of its character codes; a quoted character is
// its code, a number.
struct ValueRead {
  int readStatus = 0;
  Nested value;
  ValueForm form = ValueForm::none;
};

// Deepest nesting of lists that the reader takes; a deeper list ends the
// program with a message instead of exhausting the stack.
constexpr int maxListDepth = 1000;

// Most list entries and text characters that one value may hold, all its
// nested lists and texts together; a larger value ends the program with a
// message instead of growing without bound (a quoted text whose line never
// ends, say).
constexpr long maxValueItems = 1L << 20;

// Reads one value from the open file fileNo (platform/textfile.h), plus the
// one character after it.
ValueRead readValue(int fileNo);
