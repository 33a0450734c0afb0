// The element table, constant data, and its checked row look-up.

#include "elemmkup/elemmkup.h"
#include "platform/fatal.h"
#include "platform/format.h"

namespace {

// Row k - 1 is element number k.
constexpr ElementRow elementTable[elementCountInTable] = {
#include "elemmkup/element_rows.inc"
};

}  // namespace

const ElementRow& elementRow(int elementNo) {
  // 0 would give index -1 and 28 index 27, one past the end.
  if (elementNo < 1 || elementNo > elementCountInTable)
    fatalError(formatText("element number %d is outside the element table (1 to %d)",
                          {elementNo, elementCountInTable}));
  return elementTable[elementNo - 1];
}
