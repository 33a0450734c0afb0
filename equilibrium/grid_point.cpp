#include "equilibrium/equilibrium.h"

Vector solveGridPoint(double T, double P, int nc, int ne, const Vector& dGf0, const Matrix& aik,
                      const Vector& Ac, const Vector& nequil, const Vector& lnPhiv, double tol,
                      int maxiter) {
  return gibbsMinimize(T, P, nc, ne, dGf0, aik, Ac, nequil, lnPhiv, tol, maxiter);
}
