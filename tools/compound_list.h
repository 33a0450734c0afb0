// The user's list of compounds, docs/compounds.md, written from the built-in
// tables: compound number, formula, name and elemental make-up of every row.
#pragma once

#include <string>

// The whole Markdown text of docs/compounds.md, LF line ends.
std::string compoundListText();
