// The committed compound list, docs/compounds.md, against the built-in
// tables it is written from.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "tools/compound_list.h"

namespace {

std::string committedList() {
  std::ifstream in(std::string(TAVU_DOCS) + "/compounds.md", std::ios::binary);
  EXPECT_TRUE(in.is_open()) << "docs/compounds.md";
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

std::vector<std::string> linesOf(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  std::string line;
  while (std::getline(in, line)) lines.push_back(line);
  return lines;
}

// Byte for byte; on a difference the first line that differs is shown, so
// that a stale list points at the row to look at.
TEST(CompoundList, CommittedListIsWhatTheTablesGive) {
  const std::string committed = committedList();
  const std::string generated = compoundListText();
  if (committed == generated) return;
  std::vector<std::string> a = linesOf(committed), b = linesOf(generated);
  size_t i = 0;
  while (i < a.size() && i < b.size() && a[i] == b[i]) ++i;
  ADD_FAILURE() << "docs/compounds.md differs from the tables at line " << i + 1 << ":\n  committed: "
                << (i < a.size() ? a[i] : "(end of file)")
                << "\n  tables:    " << (i < b.size() ? b[i] : "(end of text)")
                << "\nwrite it again with build/tools/compound_list > docs/compounds.md";
}

// Rows of the committed list as a user must find them: the echo's texts,
// the make-up in formula order, the molecule where the formula text does not
// read as one, deuterium as its own element, and the solids marked.
TEST(CompoundList, RowsGiveTheEchoTextsAndTheMakeup) {
  const std::vector<std::string> expected = {
      "| 1 | AlBr3 | aluminum tribromide | Al 1, Br 3 |",
      "| 2 | AlCl3 | aluminum trichlorid | Al 1, Cl 3 |",
      "| 30 | D2O | deuterium oxide | D 2, O 1 |",
      "| 65 | S | sulfur | S 1 |",
      "| 75 | H2 | hydrogen (equilibrium) | H 2 |",
      "| 80 | H3N | ammonia | H 3, N 1 |",
      "| 116 | CH4 | methane | C 1, H 4 |",
      "| 215 | C3H9BO3 | trimethyl borate | C 3, H 9, B 1, O 3 |",
      "| 230 | C4H602 | vinyl acetate | C 4, H 6, O 2 |",
      "| 617 | C2OH42 | n-eicosane | C 20, H 42 |",
      "| 618 | C20H42O | 1-eicosanol | C 20, H 42, O 1 |",
      "| 619 | Carbon | Graphite | solid, not usable in a data file |",
      "| 622 | ZnS | Zinc Sulfide | solid, not usable in a data file |",
  };
  const std::vector<std::string> lines = linesOf(committedList());
  for (const std::string& row : expected) {
    int found = 0;
    for (const std::string& line : lines) found += line == row;
    EXPECT_EQ(found, 1) << row;
  }
}

}  // namespace
