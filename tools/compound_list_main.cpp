// Writes the compound list (docs/compounds.md) to standard output.
#include <cstdio>
#include <string>

#include "tools/compound_list.h"

int main() {
  const std::string text = compoundListText();
  if (std::fwrite(text.data(), 1, text.size(), stdout) != text.size() || std::fflush(stdout) != 0) {
    std::fputs("compound_list: cannot write the list\n", stderr);
    return 1;
  }
  return 0;
}
