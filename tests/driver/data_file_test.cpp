// Reading the data file and its echo, in-process: each case is a data file
// and the echo lines it gives (the results file as written, LF shown for
// CR LF), with the message of a refusal where there is one.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "driver/driver.h"
#include "driver/value_notation.h"
#include "platform/fatal.h"
#include "platform/textfile.h"
#include "tests/support/fatal_capture.h"
#include "tests/support/run_program.h"

namespace {

// Runs the data file reader on texts written to a scratch directory and compares what it leaves
// behind: the returned values, the echo and the refusal message. readData does one whole run and
// gathers the three, so a test supplies only the text and what it expects. On a refusal the values
// are never assigned and keep their defaults, while the echo still holds the lines written up to
// that point.
struct Outcome {
  DataFileValues values;
  std::string echo;     // the results file, CR LF turned into LF
  std::string message;  // of the refusal; empty when none
};

Outcome readData(const std::string& data) {
  setValueNotationChars();
  // With this handler a refusal comes back to fatalMessageOf as text instead of ending the test
  // program, so the two closes below are reached in either case.
  setFatalHandler(throwFatalError);
  std::string dir = makeScratchDir("data-file");
  std::string dataPath = dir + "/data.dat";
  std::string resultsPath = dir + "/results.txt";
  writeFileBytes(dataPath, data);
  int dataNo = fileOpen(dataPath, FileMode::read);
  int resultsNo = fileOpen(resultsPath, FileMode::write);
  Outcome out;
  out.message = fatalMessageOf([&] { out.values = readDataFile(dataNo, resultsNo); }, "");
  // Both files are closed before the echo is read back, so that any text still buffered has
  // reached the disk.
  fileClose(dataNo);
  fileClose(resultsNo);
  setFatalHandler(nullptr);
  for (char c : readFileBytes(resultsPath))
    if (c != '\r') out.echo += c;
  return out;
}

// Braces, quotes and digits have a meaning in the value notation, but in a title line they must
// come out unchanged. With LF ends the string serves as input and as expected echo.
const std::string titles = "Title {with} \"quotes\" and 123\nsecond title\n";

struct Case {
  const char* what;
  std::string data;
  std::string echo;
  std::string message;
};

// In the trailing blank case the 9 consumes the blank, so the empty rest of that line is taken as
// the label. T, e and m of Temperatures then fail as three values, giving 0, 0 and 0. The rest of
// that word becomes the next label, nc takes the 3 of the following line, and the C of Components
// fails as icomp[1], hence compound number 0. In the hexadecimal case #74 is 7*16+4=116.
const std::vector<Case> cases = {
    {"blanks, commas and one value per line; CR LF line ends",
     "Title {with} \"quotes\" and 123\r\nsecond title\r\nP\r\n2 1 9\r\nT\r\n3,800,200\r\nnc\r\n2\r\n"
     "icomp\r\n116\r\n77\r\nfeed\r\n2\r\n3\r\n",
     titles +
         "nP=2, Pinit=1 bar, Pinc=9\nnT=3, Tinit=800, Tinc=200\nnc=2\n"
         "icomp[1]=116, CH4, methane\nicomp[2]=77, H2O, water\ngmol feed[1]=2\ngmol feed[2]=3\n",
     ""},
    {"hexadecimal values, an exponent, a quoted character",
     titles + "P\n#2 #A 1.5e-3\nT\n#3 'A' -#10\nnc\n1\nicomp\n#74\nfeed\n1\n",
     titles +
         "nP=2, Pinit=10 bar, Pinc=0.0015\nnT=3, Tinit=65, Tinc=-16\nnc=1\n"
         "icomp[1]=116, CH4, methane\ngmol feed[1]=1\n",
     ""},
    {"fractions of counts, compound numbers and feeds are truncated in print",
     titles + "P\n1.9 1 0\nT\n-0.5 300 0\nnc\n2.9\nicomp\n116.7 77\nfeed\n2.5 0.75\n",
     titles +
         "nP=1, Pinit=1 bar, Pinc=0\nnT=0, Tinit=300, Tinc=0\nnc=2\n"
         "icomp[1]=116, CH4, methane\nicomp[2]=77, H2O, water\ngmol feed[1]=2\ngmol feed[2]=0\n",
     ""},
    {"a trailing blank: the label is read as values and the groups shift",
     titles + "P\n2 1 9 \nTemperatures\n3 800 200\nComponents\n1\nCompounds\n116\nFeed\n1\n",
     titles + "nP=2, Pinit=1 bar, Pinc=9\nnT=0, Tinit=0, Tinc=0\nnc=3\n",
     "compound number 0 in the data file is outside 1 to 618 (icomp[1])"},
    {"a blank before a comma: the comma takes the second value's place",
     titles + "P\n2 ,9\nT\n1 500 0\nnc\n1\nicomp\n116\nfeed\n1\n",
     titles + "nP=2, Pinit=0 bar, Pinc=9\nnT=1, Tinit=500, Tinc=0\nnc=1\n"
              "icomp[1]=116, CH4, methane\ngmol feed[1]=1\n",
     ""},
    {"a file cut short after the compound numbers: the feeds are 0",
     titles + "P\n1 1 0\nT\n1 500 0\nnc\n2\nicomp\n116 77",
     titles + "nP=1, Pinit=1 bar, Pinc=0\nnT=1, Tinit=500, Tinc=0\nnc=2\n"
              "icomp[1]=116, CH4, methane\nicomp[2]=77, H2O, water\ngmol feed[1]=0\ngmol feed[2]=0\n",
     ""},
    {"a title line without a line end is copied as it is", "only\nsecond",
     "only\nsecondnP=0, Pinit=0 bar, Pinc=0\nnT=0, Tinit=0, Tinc=0\nnc=0\n",
     "nc=0 in the data file: the calculation needs at least one component"},
    {"nc of 0 is refused after the two label lines are read", titles + "P\n1 1 0\nT\n1 500 0\nnc\n0\n",
     titles + "nP=1, Pinit=1 bar, Pinc=0\nnT=1, Tinit=500, Tinc=0\nnc=0\n",
     "nc=0 in the data file: the calculation needs at least one component"},
    {"nc above the 618 compounds is refused before any list is made",
     titles + "P\n1 1 0\nT\n1 500 0\nnc\n619\nicomp\n116\n",
     titles + "nP=1, Pinit=1 bar, Pinc=0\nnT=1, Tinit=500, Tinc=0\nnc=619\n",
     "nc=619 in the data file is more than 618, the number of compounds in the make-up table"},
    {"a compound number is refused before its echo line",
     titles + "P\n1 1 0\nT\n1 500 0\nnc\n3\nicomp\n116 618 -5\n",
     titles + "nP=1, Pinit=1 bar, Pinc=0\nnT=1, Tinit=500, Tinc=0\nnc=3\n"
              "icomp[1]=116, CH4, methane\nicomp[2]=618, C20H42O, 1-eicosanol\n",
     "compound number -5 in the data file is outside 1 to 618 (icomp[3])"},
    {"a list where a count is expected", titles + "P\n1 1 0\nT\n{3} 500 0\n",
     titles + "nP=1, Pinit=1 bar, Pinc=0\n", "nT in the data file is a list, but a number is expected there"},
    {"a quoted text where a compound number is expected",
     titles + "P\n1 1 0\nT\n1 500 0\nnc\n1\nicomp\n\"CH4\"\n",
     titles + "nP=1, Pinit=1 bar, Pinc=0\nnT=1, Tinit=500, Tinc=0\nnc=1\n",
     "icomp[1] in the data file is a quoted text, but a number is expected there"},
    {"a list that fails to read counts as 0 like any value that fails",
     titles + "P\n1 2 0\nT\n1 500 0\nnc\n1\nicomp\n116\nfeed\n{1; 2}\n",
     titles + "nP=1, Pinit=2 bar, Pinc=0\nnT=1, Tinit=500, Tinc=0\nnc=1\n"
              "icomp[1]=116, CH4, methane\ngmol feed[1]=0\n",
     ""},
};

// Checking the echo of refused cases too fixes whether a check comes before or after its echo
// line: nc=619 is echoed and then refused, compound number -5 is refused without an echo.
TEST(DataFile, EchoAndRefusals) {
  for (const Case& c : cases) {
    Outcome out = readData(c.data);
    EXPECT_EQ(out.echo, c.echo) << c.what;
    EXPECT_EQ(out.message, c.message) << c.what;
  }
}

// The echo cuts compound numbers and feeds to whole numbers, but the returned lists must keep
// 116.7 and 2.5. nc itself is cut from 2.9 to 2, so two entries are read.
TEST(DataFile, KeepsTheValuesAsRead) {
  Outcome out = readData(titles + "P\n2 1 9\nT\n3 800 200\nnc\n2.9\nicomp\n116.7 77\nfeed\n2.5 3\n");
  ASSERT_EQ(out.message, "");
  EXPECT_EQ(out.values.nP, 2);
  EXPECT_EQ(out.values.Pinc, 9);
  EXPECT_EQ(out.values.Tinit, 800);
  EXPECT_EQ(out.values.nc, 2);
  EXPECT_EQ(out.values.icomp, (std::vector<double>{116.7, 77}));
  EXPECT_EQ(out.values.feed, (std::vector<double>{2.5, 3}));
}

// Something must follow the first line end: "one line" with its LF is refused, while the table
// above accepts a second title that merely lacks its own line end.
TEST(DataFile, AnEmptyFileIsRefused) {
  EXPECT_EQ(readData("").message, "the data file is empty: it must begin with two title lines");
  EXPECT_EQ(readData("one line\n").message,
            "the data file ends after its first line: it must begin with two title lines");
}

// Title and label lines of up to 1 MiB, line end not counted, are copied
// and skipped as any other; one character more is refused, naming the line.
TEST(DataFile, TitleAndLabelLinesOfUpTo1MiB) {
  const size_t MiB = 1048576;
  // The data file line by line (CR LF line ends), with the echo of each.
  const std::vector<std::pair<std::string, std::string>> lines = {
      {"Title one", "Title one\n"},
      {"Title two", "Title two\n"},
      {"Pressures", ""},
      {"1 1 0", "nP=1, Pinit=1 bar, Pinc=0\n"},
      {"Temperatures", ""},
      {"1 500 0", "nT=1, Tinit=500, Tinc=0\n"},
      {"Components", ""},
      {"1", "nc=1\n"},
      {"Compound numbers", ""},
      {"116", "icomp[1]=116, CH4, methane\n"},
      {"Feed, gmol", ""},
      {"1", "gmol feed[1]=1\n"},
  };
  struct Case {
    size_t lineNo;  // 0-based, the line made long
    size_t length;
    std::string message;
  };
  // Indices 0 and 1 are titles, the even ones from 2 to 10 are labels. Each of these has a case
  // one character too long, because each has its own message.
  const std::vector<Case> cases = {
      {0, MiB, ""},
      {1, MiB, ""},
      {2, MiB, ""},
      {10, MiB, ""},
      {0, MiB + 1, "title line 1 of the data file is longer than 1 MiB"},
      {1, MiB + 1, "title line 2 of the data file is longer than 1 MiB"},
      {2, MiB + 1, "the label line before nP, Pinit and Pinc in the data file is longer than 1 MiB"},
      {4, MiB + 1, "the label line before nT, Tinit and Tinc in the data file is longer than 1 MiB"},
      {6, MiB + 1, "the label line before nc in the data file is longer than 1 MiB"},
      {8, MiB + 1, "the label line before the compound numbers in the data file is longer than 1 MiB"},
      {10, MiB + 1, "the label line before the feed amounts in the data file is longer than 1 MiB"},
  };
  const std::string pattern = "Title {with} \"quotes\", 'x' and 123 ";
  for (const Case& c : cases) {
    std::string longLine;
    while (longLine.size() < c.length) longLine += pattern;
    // The loop above may overshoot by part of a pattern; this cut gives the exact length on which
    // the limit turns.
    longLine.resize(c.length);
    std::string data, echo;
    for (size_t i = 0; i < lines.size(); ++i) {
      const bool isLong = i == c.lineNo;
      data += (isLong ? longLine : lines[i].first) + "\r\n";
      // A refusal ends the echo before the long line: with index 4 too long, both titles and the
      // nP line are expected. A long label that is accepted adds nothing, since its echo entry is
      // empty.
      if (c.message.empty() || i < c.lineNo)
        echo += isLong && i < 2 ? longLine + "\n" : lines[i].second;
    }
    Outcome out = readData(data);
    EXPECT_EQ(out.message, c.message) << c.lineNo << ", " << c.length;
    // EXPECT_EQ would print both strings on a mismatch, over a million characters each for a long
    // title; this form reports just the line index and length.
    EXPECT_TRUE(out.echo == echo) << c.lineNo << ", " << c.length;
  }
}

}  // namespace
