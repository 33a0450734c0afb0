#include "driver/value_notation.h"

std::string DIGIT_CHARS;
std::string HEX_DIGIT_CHARS;
std::string NUMBER_START_CHARS;
std::string ESCAPE_LETTERS;
std::string ESCAPE_VALUES;

void setValueNotationChars() {
  DIGIT_CHARS = "0123456789";
  HEX_DIGIT_CHARS = DIGIT_CHARS + "ABCDEF";
  NUMBER_START_CHARS = DIGIT_CHARS + "-+.#";
  ESCAPE_LETTERS = "nt'\"\\r";
  ESCAPE_VALUES = "\n\t'\"\\\r";
}
