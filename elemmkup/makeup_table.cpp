// The elemental make-up table, constant data, and its checked row look-up.

#include "elemmkup/elemmkup.h"
#include "platform/fatal.h"
#include "platform/format.h"

namespace {

// Row k - 1 is compound number k. Entries of atomCounts past elementCount
// are {0, 0} and never read.
constexpr MakeupRow makeupTable[makeupCount] = {
#include "elemmkup/makeup_rows.inc"
};

}  // namespace

const MakeupRow& makeupRow(int icomp) {
  if (icomp < 1 || icomp > makeupCount)
    fatalError(formatText("compound number %d is outside the make-up table (1 to %d)",
                          {icomp, makeupCount}));
  return makeupTable[icomp - 1];
}
