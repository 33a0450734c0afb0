// The compound list as Markdown: a table row per compound of the make-up
// table, then the four solids that only the property table holds.
#include "tools/compound_list.h"

#include <string>

#include "elemmkup/elemmkup.h"
#include "propdata/propdata.h"

namespace {

// Builds the list in memory as one string: this heading, the table, then a closing paragraph if
// the two tables disagree on a formula. Rows from both tables pass through the same row formatter,
// so they share one column layout. The compound numbers in the heading are fixed text and do not
// follow the table counts.
const char* const heading =
    "# Compound list\n"
    "\n"
    "The compounds of tavu's built-in tables by compound number, the number a\n"
    "data file names a component by. Formula and name are the texts that the\n"
    "results file echoes for each component (`icomp[i]=number, formula, name`).\n"
    "The make-up is what the element balances use: each element's symbol and\n"
    "the atoms of it in one molecule, in the order of the formula. Deuterium\n"
    "(D) and tritium (T) are elements of their own. Where a formula text does\n"
    "not read as the molecule (a digit 0 written for the letter O, as in\n"
    "C4H602, vinyl acetate), the make-up gives the molecule.\n"
    "\n"
    "Compounds 1 to 618 can be named in a data file. 619 to 622 are solids\n"
    "of the property table only: they have no make-up, and a data file that\n"
    "names one is refused.\n"
    "\n"
    "Written from the program's tables by `tools/compound_list.cpp`; after a\n"
    "change to them run\n"
    "`cmake --build build --target compound_list && build/tools/compound_list > docs/compounds.md`.\n"
    "A test checks that this file agrees with the tables.\n"
    "\n";

// Joins symbol and count pairs in stored order, so D2O gives "D 2, O 1". A count of 1 is written
// out, and a row with no elements gives an empty text.
std::string makeupText(const MakeupRow& row) {
  std::string text;
  for (int j = 0; j < row.elementCount; ++j) {
    if (j > 0) text += ", ";
    text += elementRow(row.atomCounts[j].elementNo).symbol;
    text += ' ';
    text += std::to_string(row.atomCounts[j].count);
  }
  return text;
}

std::string tableRow(int icomp, const char* formula, const char* name, const std::string& makeup) {
  std::string row = "| ";
  // Each cell brings its own closing separator, so the make-up only needs the final bar. Texts go
  // in unescaped; a bar inside a name would split the cell.
  for (const std::string& cell : {std::to_string(icomp), std::string(formula), std::string(name)})
    row.append(cell).append(" | ");
  return row.append(makeup).append(" |\n");
}

}  // namespace

// The test compares this text with the committed file byte for byte, so a change to wording or
// spacing here also needs the file written again.
std::string compoundListText() {
  std::string text = heading;
  text += "| No. | Formula | Name | Make-up |\n";
  text += "|---:|---|---|---|\n";
  for (int icomp = 1; icomp <= makeupCount; ++icomp) {
    const MakeupRow& row = makeupRow(icomp);
    text += tableRow(icomp, row.formula, row.name, makeupText(row));
  }
  // Numbering runs on from the loop above. These rows have no make-up, so makeupRow is not asked
  // for them.
  for (int icomp = makeupCount + 1; icomp <= compoundCount; ++icomp) {
    const CriticalProps& c = propertyRow(icomp).criticalProps;
    text += tableRow(icomp, c.MolFormula, c.Name, "solid, not usable in a data file");
  }

  // The point blocks and the property listing show the property table's
  // formula, which differs from the make-up table's in a few rows.
  std::string differing;
  for (int icomp = 1; icomp <= makeupCount; ++icomp) {
    const char* own = propertyRow(icomp).criticalProps.MolFormula;
    // The std::string makes this compare characters, not pointers.
    if (std::string(own) == makeupRow(icomp).formula) continue;
    if (!differing.empty()) differing += ", ";
    differing.append(std::to_string(icomp)).append(" (").append(own).append(")");
  }
  // The leading newline leaves a blank line, which ends the Markdown table.
  if (!differing.empty())
    text.append("\nThe property listing and the point blocks of the results file show the\n"
                "property table's formula, which differs from the one above for compound ")
        .append(differing)
        .append(".\n");
  return text;
}
