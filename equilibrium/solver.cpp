#include "equilibrium/equilibrium.h"

double Rgas = 0.0;

// Placeholders.
Matrix gibbsF(double, double, int, int, const Vector&, const Matrix&, const Vector&, const Vector&,
              const Vector&, const Vector&) {
  return {};
}
Matrix gibbsNumJacobian(double, double, int, int, const Vector&, const Matrix&, const Vector&,
                        const Vector&, const Vector&, const Vector&) {
  return {};
}
Vector gibbsMinimize(double, double, int, int, const Vector&, const Matrix&, const Vector&,
                     const Vector& nequil, const Vector&, double, int) {
  return nequil;
}
