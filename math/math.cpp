// The constants E and Rbar and the element-wise helpers (elementwiseAbs,
// elementwiseExp) on numbers, lists and nested lists.

#include <cmath>

#include "math/constants.h"
#include "math/elementwise.h"
#include "platform/arith.h"

namespace {

// f applied to every number of x, at any depth; the shape stays.
template <typename F>
Nested mapNested(const Nested& x, F f) {
  if (!x.isList) return Nested::of(f(x.number));
  Nested out = Nested::list({});
  out.items.reserve(x.items.size());
  for (const Nested& item : x.items) out.items.push_back(mapNested(item, f));
  return out;
}

}  // namespace

double E = 0.0;
double Rbar = 0.0;

void setMathConstantE() { E = 2.718281828459045; }
void setGasConstantRbar() { Rbar = 83.144; }

double elementwiseAbs(double x) { return x >= 0 ? x : -x; }

std::vector<double> elementwiseAbs(std::vector<double> xs) {
  for (double& x : xs) x = elementwiseAbs(x);
  return xs;
}

Nested elementwiseAbs(const Nested& x) { return mapNested(x, [](double v) { return elementwiseAbs(v); }); }

// The general power function with base E; it can differ from exp(x) in the
// last digit, and that difference is part of the printed results.
double elementwiseExp(double x) { return checkedPow(E, x); }

std::vector<double> elementwiseExp(std::vector<double> xs) {
  for (double& x : xs) x = elementwiseExp(x);
  return xs;
}

Nested elementwiseExp(const Nested& x) { return mapNested(x, [](double v) { return elementwiseExp(v); }); }
