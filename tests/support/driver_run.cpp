/*
 * Feeds a data file to the program and hands back its results for end-to-end tests. Text built by
 * dataFile goes to runWithData, which returns the console outcome and the results file as one
 * DriverRun; crLfLines cuts the results text into lines.
 */
#include "tests/support/driver_run.h"

#include <gtest/gtest.h>

DriverRun runWithData(const std::string& name, const std::string& data) {
  std::string dir = makeScratchDir(name);
  writeFileBytes(dir + "/data.dat", data);
  DriverRun r;
  r.run = runTavu(dir, "data.dat\nresults.txt\n");
  // When the run ends without writing a results file this is empty, not an error, so run has to be
  // checked too.
  r.results = readFileBytes(dir + "/results.txt");
  return r;
}

std::string dataFile(const std::string& pressures, const std::string& temperatures,
                     const std::string& nc, const std::string& icomp, const std::string& feed) {
  return "Title line one\nTitle line two\nPressures: nP, Pinit, Pinc\n" + pressures +
         "\nTemperatures: nT, Tinit, Tinc\n" + temperatures + "\nComponents\n" + nc +
         "\nCompound numbers\n" + icomp + "\nFeed, gmol\n" + feed + "\n";
}

std::vector<std::string> crLfLines(const std::string& text) {
  std::vector<std::string> lines;
  size_t start = 0;
  while (start < text.size()) {
    size_t end = text.find("\r\n", start);
    if (end == std::string::npos) {
      lines.push_back(text.substr(start));
      break;
    }
    lines.push_back(text.substr(start, end - start));
    // "a\r\nb\r\n" gives "a" and "b": after the last pair start equals the size, so no empty line
    // is added.
    start = end + 2;
  }
  for (const std::string& line : lines) {
    EXPECT_EQ(line.find('\n'), std::string::npos) << line;
    EXPECT_EQ(line.find('\r'), std::string::npos) << line;
  }
  return lines;
}
