// The value notation of the data file and its reader.
#pragma once

#include <string>

// The reader's character sets, set once at start-up.
extern std::string DIGIT_CHARS;
extern std::string HEX_DIGIT_CHARS;
extern std::string NUMBER_START_CHARS;
extern std::string ESCAPE_LETTERS;
extern std::string ESCAPE_VALUES;

void setValueNotationChars();
