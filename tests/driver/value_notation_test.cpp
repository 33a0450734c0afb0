// The value reader on small files: each case is a file's text and what the
// successive readValue calls give, which also shows the one character that
// each value consumes after it.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "driver/value_notation.h"
#include "platform/fatal.h"
#include "platform/textfile.h"
#include "tests/support/fatal_capture.h"
#include "tests/support/run_program.h"

namespace {

// Turns each result of the value reader into one short string, so that a case is just an input
// text and the strings expected from it. readAll writes the text to a scratch file and calls
// readValue on it a given number of times; the calls share one file position, so a value that
// consumes too much or too little upsets the next one. A value over the depth or size limit ends
// in a fatal error instead, and those tests call readValue directly and compare the message.
std::string numberText(double x) {
  char buf[64];
  // 17 significant digits tell any two different finite doubles apart, so comparing the strings is
  // as strict as comparing the numbers.
  std::snprintf(buf, sizeof buf, "%.17g", x);
  return buf;
}

// Calls itself for nested lists. A quoted text also arrives as a list, of character codes, so "hi"
// would give {104,105}; the form name put before it tells the two apart.
std::string render(const Nested& v) {
  if (!v.isList) return numberText(v.number);
  std::string out = "{";
  for (size_t i = 0; i < v.items.size(); ++i) {
    if (i) out += ',';
    out += render(v.items[i]);
  }
  return out + "}";
}

// The names end in a blank because the value follows directly. For none the result is empty, so a
// successful read without a form matches no expected string.
const char* formName(ValueForm form) {
  switch (form) {
    case ValueForm::number: return "number ";
    case ValueForm::character: return "character ";
    case ValueForm::text: return "text ";
    case ValueForm::list: return "list ";
    case ValueForm::none: break;
  }
  return "";
}

// "ok number 2", "fail 0", "end 0".
std::string render(const ValueRead& r) {
  // The value is rendered after a failure or end of input as well, so "fail 0" and "end 0" also
  // check that it is 0 then.
  if (r.readStatus == 0) return std::string("ok ") + formName(r.form) + render(r.value);
  return std::string(r.readStatus == 1 ? "fail " : "end ") + render(r.value);
}

std::string ok(double x) { return "ok number " + numberText(x); }
const std::string fail = "fail 0";
const std::string end = "end 0";

struct Case {
  const char* what;
  std::string input;
  // Its length sets how many times readValue is called.
  std::vector<std::string> reads;
};

std::vector<Case> cases() {
  // The character that makes a value fail is gone, and reading resumes right after it. In "{1;2}
  // 6" the list fails on the semicolon, 2 is read and consumes the brace, then 6 is read. In
  // "{1,x} 7" the x fails the list, the brace left over fails as a value of its own, then 7 is
  // read. In "5\x1a 6" the blank also ends the C++ escape, which would otherwise take in the 6.
  return {
      {"whole numbers, signs and a fraction", "2 2.0 +2 -3 2.5", {ok(2), ok(2), ok(2), ok(-3), ok(2.5), end}},
      {"the comma after a value is consumed", "1,2", {ok(1), ok(2), end}},
      {"a blank before a comma ends the number; the comma then fails", "1 ,2 3",
       {ok(1), fail, ok(2), ok(3), end}},
      {"blanks, tabs and line ends are skipped; CR is dropped", " \t\r\n\n 5\r\n6", {ok(5), ok(6), end}},
      {"point forms", "5. .5 . 7", {ok(5), ok(0.5), fail, ok(7)}},
      {"a lone sign fails on the character after it", "- 7 -x 8", {fail, ok(7), fail, ok(8)}},
      {"the fraction is built digit by digit", "0.123 2.675",
       {ok(0.0 + 1 / 10.0 + 2 / 100.0 + 3 / 1000.0), ok(2 + 6 / 10.0 + 7 / 100.0 + 5 / 1000.0)}},
      {"exponents", "1e3 1E+2 1.5e-3 7e-5 3e0",
       {ok(1000), ok(100), ok(1.5 * std::pow(10.0, -3)), ok(7 * std::pow(10.0, -5)), ok(3)}},
      {"an e without a digit fails", "1e 4 2e+x 5", {fail, ok(4), fail, ok(5)}},
      {"exponents above 308 multiply by 10 per unit", "0.001e310 1e5000 1e-5000",
       {ok(0.001 * std::pow(10.0, 308) * 10 * 10), ok(INFINITY), ok(0)}},
      {"hexadecimal: upper-case digits only", "#10 -#10 +#1F #1f 9 #a 3 #",
       {ok(16), ok(-16), ok(31), ok(1), ok(9), fail, ok(3), fail, end}},
      {"a hexadecimal number has no fraction", "#A.5", {ok(10), ok(5), end}},
      {"quoted characters and their escapes", "'A' '\\n' '\\'' '\n' 'x",
       {"ok character 65", "ok character 10", "ok character 39", "ok character 10", fail}},
      {"quoted character failures consume the failing character", "'' 1 '\\q 2 'AB 3 'A' 'Z",
       {fail, ok(1), fail, ok(2), fail, ok(3), "ok character 65", fail}},
      {"a quote after a failure begins a new value", "'\\q' 2", {fail, fail}},
      {"quoted text and escapes", "\"hi\\t\\\"\\\\\\r\" \"\"",
       {"ok text {104,105,9,34,92,13}", "ok text {}", end}},
      {"quoted text: an unknown escape or a line end fails", "\"a\\q 4 \"ab\ncd 5 \"ab",
       {fail, ok(4), fail, fail, fail, ok(5), fail}},
      {"lists, nested and empty", "{1, {2 ,3} ,{}, { } ,'A'}x 5",
       {"ok list {1,{2,3},{},{},65}", ok(5), end}},
      {"a list fails on a bad separator or a bad item", "{1;2} 6 {1,x} 7 {1,} 8",
       {fail, ok(2), ok(6), fail, fail, ok(7), fail, ok(8), end}},
      {"end of input inside a list", "{1, {", {end}},
      {"anything else fails on its first character", "abc 9", {fail, fail, fail, ok(9), end}},
      {"0x1A ends the input", "5\x1a 6", {ok(5), end, end}},
      {"an empty file", "", {end, end}},
  };
}

class ReadValue : public ::testing::Test {
 protected:
  void SetUp() override {
    setValueNotationChars();
    setFatalHandler(throwFatalError);
    dir = makeScratchDir("value");
  }
  void TearDown() override { setFatalHandler(nullptr); }

  std::vector<std::string> readAll(const std::string& input, size_t count) {
    std::string path = dir + "/value.txt";
    writeFileBytes(path, input);
    int f = fileOpen(path, FileMode::read);
    std::vector<std::string> got;
    for (size_t i = 0; i < count; ++i) got.push_back(render(readValue(f)));
    fileClose(f);
    return got;
  }

  std::string dir;
};

TEST_F(ReadValue, TableOfCases) {
  for (const Case& c : cases()) EXPECT_EQ(readAll(c.input, c.reads.size()), c.reads) << c.what;
}

TEST_F(ReadValue, ListsNestUpToTheDepthLimit) {
  std::string deepest = std::string(maxListDepth, '{') + std::string(maxListDepth, '}');
  std::vector<std::string> got = readAll(deepest, 1);
  // rfind from position 0 tests for a prefix; the full rendering is a thousand braces each way.
  EXPECT_EQ(got[0].rfind("ok list {{{", 0), 0u);

  std::string tooDeep = std::string(maxListDepth + 1, '{') + std::string(maxListDepth + 1, '}');
  std::string path = dir + "/deep.txt";
  writeFileBytes(path, tooDeep);
  int f = fileOpen(path, FileMode::read);
  std::string message = fatalMessageOf([&] { readValue(f); });
  fileClose(f);
  EXPECT_EQ(message, "a list in the data file is nested more than 1000 levels deep");
}

// A list or quoted text may hold up to maxValueItems entries and characters
// in all, its nested values included; one more is refused before it is
// held, so a value that never ends cannot fill the memory.
TEST_F(ReadValue, AValueHoldsABoundedNumberOfItems) {
  const size_t bound = static_cast<size_t>(maxValueItems);
  struct Case {
    std::string input;
    std::string message;  // empty: read whole
  };
  // {0,0,...,0} with n entries.
  auto zeros = [](size_t n) {
    // n digits, n-1 commas and two braces make 2n+1 characters. For n=2, five commas become {,,,}
    // and then, with zeros at positions 1 and 3, {0,0}. n must be at least 1.
    std::string list(2 * n + 1, ',');
    list.front() = '{';
    list.back() = '}';
    for (size_t i = 1; i < list.size(); i += 2) list[i] = '0';
    return list;
  };
  // A text inside a list counts as one entry plus its characters, so bound-1 characters just fit
  // and bound characters are refused. That message names the list, the outermost value. The text
  // without a closing quote must be refused at the limit, before the end of the file is noticed.
  const std::vector<Case> cases = {
      {'"' + std::string(bound, 'a') + '"', ""},
      {'"' + std::string(bound + 1, 'a') + '"',
       "a quoted text in the data file holds more than 1048576 list entries and text characters"},
      {'"' + std::string(bound + 1, 'a'), "a quoted text in the data file holds more than 1048576 "
                                          "list entries and text characters"},
      {"{\"" + std::string(bound - 1, 'a') + "\"}", ""},
      {"{\"" + std::string(bound, 'a') + "\"}",
       "a list in the data file holds more than 1048576 list entries and text characters"},
      {zeros(bound), ""},
      {zeros(bound + 1),
       "a list in the data file holds more than 1048576 list entries and text characters"},
  };
  std::string path = dir + "/items.txt";
  for (const Case& c : cases) {
    writeFileBytes(path, c.input);
    int f = fileOpen(path, FileMode::read);
    std::string message = fatalMessageOf([&] { readValue(f); }, "");
    fileClose(f);
    EXPECT_EQ(message, c.message) << c.input.substr(0, 3) << "... of " << c.input.size() << " bytes";
  }
}

}  // namespace
