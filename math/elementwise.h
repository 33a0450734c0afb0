// Element-wise helpers: a number, or a list nested to any depth, element by
// element.
#pragma once

#include <vector>

// A number or a list of such values.
struct Nested {
  double number = 0.0;
  std::vector<Nested> items;
  bool isList = false;

  static Nested of(double x) { return Nested{x, {}, false}; }
  static Nested list(std::vector<Nested> xs) { return Nested{0.0, std::move(xs), true}; }
};

// |x|: a number for which x >= 0 holds is returned unchanged, any other is
// negated (so a NaN comes back negated).
double elementwiseAbs(double x);
std::vector<double> elementwiseAbs(std::vector<double> xs);
Nested elementwiseAbs(const Nested& x);

// E raised to x by the power function (not the library exponential).
double elementwiseExp(double x);
std::vector<double> elementwiseExp(std::vector<double> xs);
Nested elementwiseExp(const Nested& x);
