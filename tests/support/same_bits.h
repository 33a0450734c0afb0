// Two lists of doubles alike to the last bit, for tests that compare a
// result with the one it must reproduce exactly.
#pragma once

#include <algorithm>

#include "matoper/matoper.h"
#include "platform/arith.h"

inline bool sameBits(const Vector& a, const Vector& b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(),
                                            [](double x, double y) { return sameBits(x, y); });
}
