// The reader of the data file's value notation (numbers, lists in braces,
// quoted texts and characters) and the character sets it uses, set at start-up.

#include "driver/value_notation.h"

#include <cmath>

#include "platform/fatal.h"
#include "platform/format.h"
#include "platform/textfile.h"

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

namespace {

// The file being read and its current character: the one already taken from
// the file and not yet used (-1 at the end of the input).
struct Reader {
  int fileNo;
  int c;
  long items = 0;  // list entries and text characters held by the value so far
};

void advance(Reader& r) { r.c = fileReadChar(r.fileNo); }

// One more entry or character for the value being read, within its bound.
void holdItem(Reader& r, const char* what) {
  if (++r.items > maxValueItems)
    fatalError(formatText("%s in the data file holds more than %d list entries and text characters",
                          {what, maxValueItems}));
}

// Position of c in set, or -1 (also for the end of input).
int indexIn(const std::string& set, int c) {
  if (c <= 0) return -1;
  size_t at = set.find(static_cast<char>(c));
  return at == std::string::npos ? -1 : static_cast<int>(at);
}

bool isBlank(int c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

void skipBlanks(Reader& r) {
  while (isBlank(r.c)) advance(r);
}

ValueRead failed(int status) { return ValueRead{status, Nested::of(0.0), ValueForm::none}; }

ValueRead success(Nested value, ValueForm form) { return ValueRead{0, std::move(value), form}; }

// m times 10^e. Up to 308 one multiplication by 10^e, exact for 0 to 4 and
// the library's power otherwise (a negative exponent multiplies by 10^e, it
// does not divide by 10^-e). Above 308, 10^e itself would overflow although
// m * 10^e need not: multiply by 10^308, then by 10 once per unit above it.
double scaleByPowerOfTen(double m, int e) {
  static const double exactPowers[] = {1.0, 10.0, 100.0, 1000.0, 10000.0};
  if (e > 308) {
    m = m * std::pow(10.0, 308);
    for (int unit = 309; unit <= e; ++unit) m = m * 10.0;
    return m;
  }
  if (e >= 0 && e <= 4) return m * exactPowers[e];
  return m * std::pow(10.0, e);
}

// Largest exponent the reader uses; more digits leave it there.
constexpr int exponentCap = 1000;

ValueRead readNumber(Reader& r) {
  double sign = 1.0;
  if (r.c == '-') {
    sign = -1.0;
    advance(r);
  } else if (r.c == '+') {
    advance(r);
  }

  // Hexadecimal: whole numbers only, upper-case digits only.
  if (r.c == '#') {
    advance(r);
    if (indexIn(HEX_DIGIT_CHARS, r.c) < 0) return failed(1);
    double v = 0.0;
    for (int d; (d = indexIn(HEX_DIGIT_CHARS, r.c)) >= 0; advance(r)) v = 16.0 * v + d;
    return success(Nested::of(sign * v), ValueForm::number);
  }

  // Mantissa, digit by digit: whole part m = 10 m + d, then d / 10^k added
  // for the k-th digit after the point, one addition per digit (not the
  // nearest double of the decimal text).
  double m = 0.0;
  int digits = 0;
  for (int d; (d = indexIn(DIGIT_CHARS, r.c)) >= 0; advance(r)) {
    m = 10.0 * m + d;
    ++digits;
  }
  if (r.c == '.') {
    advance(r);
    int k = 0;
    for (int d; (d = indexIn(DIGIT_CHARS, r.c)) >= 0; advance(r)) {
      ++k;
      m = m + d / std::pow(10.0, k);
      ++digits;
    }
  }
  if (digits == 0) return failed(1);
  m = m * sign;

  if (r.c == 'e' || r.c == 'E') {
    advance(r);
    int exponentSign = 1;
    if (r.c == '-') {
      exponentSign = -1;
      advance(r);
    } else if (r.c == '+') {
      advance(r);
    }
    if (indexIn(DIGIT_CHARS, r.c) < 0) return failed(1);
    int e = 0;
    for (int d; (d = indexIn(DIGIT_CHARS, r.c)) >= 0; advance(r)) {
      e = 10 * e + d;
      if (e > exponentCap) e = exponentCap;
    }
    m = scaleByPowerOfTen(m, exponentSign * e);
  }
  // The character that ended the number is r.c: it counts as consumed.
  return success(Nested::of(m), ValueForm::number);
}

// After a backslash: the code the escape letter stands for, or -1.
int escapedCode(int letter) {
  int k = indexIn(ESCAPE_LETTERS, letter);
  return k < 0 ? -1 : static_cast<unsigned char>(ESCAPE_VALUES[static_cast<size_t>(k)]);
}

ValueRead readText(Reader& r) {
  Nested text = Nested::list({});
  advance(r);  // the opening double quote
  for (;;) {
    if (r.c < 0 || r.c == '\n') return failed(1);
    if (r.c == '"') {
      advance(r);
      return success(std::move(text), ValueForm::text);
    }
    int code = r.c;
    if (code == '\\') {
      advance(r);
      code = escapedCode(r.c);
      if (code < 0) return failed(1);
    }
    holdItem(r, "a quoted text");
    text.items.push_back(Nested::of(code));
    advance(r);
  }
}

ValueRead readCharacter(Reader& r) {
  advance(r);  // the opening single quote
  if (r.c < 0 || r.c == '\'') return failed(1);
  int code = r.c;  // a raw line end is taken as it is
  if (code == '\\') {
    advance(r);
    code = escapedCode(r.c);
    if (code < 0) return failed(1);
  }
  advance(r);
  if (r.c != '\'') return failed(1);
  advance(r);
  return success(Nested::of(code), ValueForm::character);
}

ValueRead readAny(Reader& r, int depth);

ValueRead readList(Reader& r, int depth) {
  if (depth > maxListDepth)
    fatalError(formatText("a list in the data file is nested more than %d levels deep", {maxListDepth}));
  Nested list = Nested::list({});
  advance(r);  // the opening brace
  skipBlanks(r);
  if (r.c == '}') {
    advance(r);
    return success(std::move(list), ValueForm::list);
  }
  for (;;) {
    ValueRead item = readAny(r, depth);
    if (item.readStatus != 0) return failed(item.readStatus);
    holdItem(r, "a list");
    list.items.push_back(std::move(item.value));
    skipBlanks(r);
    if (r.c == ',') {
      advance(r);
    } else if (r.c == '}') {
      advance(r);
      return success(std::move(list), ValueForm::list);
    } else {
      return failed(r.c < 0 ? -1 : 1);
    }
  }
}

// One value starting at the current character (blanks before it skipped);
// on return the current character is the one after the value, or the one
// that made it fail.
ValueRead readAny(Reader& r, int depth) {
  skipBlanks(r);
  if (r.c < 0) return failed(-1);
  if (indexIn(NUMBER_START_CHARS, r.c) >= 0) return readNumber(r);
  if (r.c == '{') return readList(r, depth + 1);
  if (r.c == '"') return readText(r);
  if (r.c == '\'') return readCharacter(r);
  return failed(1);
}

}  // namespace

ValueRead readValue(int fileNo) {
  Reader r{fileNo, fileReadChar(fileNo)};
  // The current character left over is dropped: the next call starts with a
  // fresh one.
  return readAny(r, 0);
}
