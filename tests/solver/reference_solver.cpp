/*
 * Finds equilibrium amounts by a damped Newton iteration on nc species equations followed by ne
 * element balances, with the unknowns in matching order: amounts, then multipliers. gibbsMinimize
 * evaluates gibbsF once at the start; each iteration then builds a difference Jacobian,
 * eliminates, and halves the step until the mean absolute residual stops being worse. Tests
 * compare results bit for bit, so the order of the floating-point operations matters.
 */
#include "reference_solver.h"

#include "../matoper/reference_gaussj.h"

#include "equilibrium/equilibrium.h"
#include "math/elementwise.h"
#include "platform/arith.h"

namespace reference {

Matrix gibbsF(double T, double P, int nc, int ne, const Vector& dGf0, const Matrix& aik,
              const Vector& Ac, const Vector& Lambda, const Vector& nequil, const Vector& lnPhiv) {
  double ntot = 0.0;
  for (int i = 0; i < nc; ++i) ntot = ntot + nequil[i];
  Matrix f(nc + ne, Vector(1));
  for (int i = 0; i < nc; ++i) {
    // Dividing before any logarithm decides which error is reported: T = 0 with a zero amount
    // fails as a division by 0.
    double v = checkedDiv(dGf0[i], Rgas);
    v = checkedDiv(v, T);
    v = v + checkedLog(nequil[i]);
    v = v - checkedLog(ntot);
    v = v + lnPhiv[i];
    v = v + checkedLog(P);
    for (int k = 0; k < ne; ++k) v = v + aik[i][k] * Lambda[k];
    f[i][0] = v;
  }
  for (int k = 0; k < ne; ++k) {
    double v = -Ac[k];
    for (int j = 0; j < nc; ++j) v = v + aik[j][k] * nequil[j];
    f[nc + k][0] = v;
  }
  return f;
}

Matrix gibbsNumJacobian(double T, double P, int nc, int ne, const Vector& dGf0, const Matrix& aik,
                        const Vector& Ac, Vector Lambda, Vector nequil, const Vector& lnPhiv) {
  const int n = nc + ne;
  Matrix jac(n, Vector(n, 0.0));
  Matrix f0 = gibbsF(T, P, nc, ne, dGf0, aik, Ac, Lambda, nequil, lnPhiv);
  for (int c = 0; c < nc; ++c) {
    nequil[c] = nequil[c] + 0.0001;
    Matrix f1 = gibbsF(T, P, nc, ne, dGf0, aik, Ac, Lambda, nequil, lnPhiv);
    // Subtracting the step again, rather than restoring a saved value, leaves its rounding error
    // in the local copy that later columns use.
    nequil[c] = nequil[c] - 0.0001;
    for (int r = 0; r < n; ++r) jac[r][c] = (f1[r][0] - f0[r][0]) / 0.0001;
  }
  for (int k = 0; k < ne; ++k) {
    Lambda[k] = Lambda[k] + 0.01;
    Matrix f1 = gibbsF(T, P, nc, ne, dGf0, aik, Ac, Lambda, nequil, lnPhiv);
    Lambda[k] = Lambda[k] - 0.01;
    for (int r = 0; r < n; ++r) jac[r][nc + k] = (f1[r][0] - f0[r][0]) / 0.01;
  }
  return jac;
}

Vector gibbsMinimize(double T, double P, int nc, int ne, const Vector& dGf0, const Matrix& aik,
                     const Vector& Ac, const Vector& nequilStart, const Vector& lnPhiv, double tol,
                     int maxiter, std::vector<int>* attemptLog) {
  const int n = nc + ne;
  Vector Lambda(ne, 0.0), lamtrial(ne, 0.0), ntrial(nc, 0.0);
  Vector nequil(nequilStart.begin(), nequilStart.begin() + nc);
  Matrix f = gibbsF(T, P, nc, ne, dGf0, aik, Ac, Lambda, nequil, lnPhiv);
  Matrix ftrial = f;
  int iter = 0;
  // A placeholder, not the residual at the start: a tol of 1 or more returns the start unchanged
  // with err 1.
  double err = 1.0;
  bool errIsWholeOne = true;  // a NaN trial error counts as larger than it
  double errnew = 0.0;
  while (nanGt(err, tol) && iter < maxiter) {
    Matrix jac = gibbsNumJacobian(T, P, nc, ne, dGf0, aik, Ac, Lambda, nequil, lnPhiv);
    Matrix negf(n, Vector(1));
    for (int r = 0; r < n; ++r) negf[r][0] = -f[r][0];
    Matrix sol = gaussj(n, jac, negf);
    Vector dx(n);
    // The solution stands in column n, just right of the n matrix columns.
    for (int r = 0; r < n; ++r) dx[r] = sol[r][n];
    double stepFactor = 1.0;
    int attempts = 0;
    errnew = err + 1.0;
    for (;;) {
      bool worse = errIsWholeOne ? (isNaN(errnew) || errnew > 1.0) : nanGt(errnew, err);
      // The 20th trial is accepted even if it is still worse; its step factor is 2^-19.
      if (!worse || attempts >= 20) break;
      bool marked = false;
      for (int i = 0; i < nc; ++i) {
        ntrial[i] = nequil[i] + stepFactor * dx[i];
        if (!nanGt(ntrial[i], 0.0)) marked = true;
      }
      for (int k = 0; k < ne; ++k) lamtrial[k] = Lambda[k] + stepFactor * dx[nc + k];
      // A negative trial amount would fail in the logarithm, so -0.05 becomes 0.00005; an exact 0
      // stays 0 and still fails.
      if (marked)
        for (int i = 0; i < nc; ++i)
          if (nanLe(ntrial[i], 0.0)) ntrial[i] = elementwiseAbs(ntrial[i]) / 1000;
      ftrial = gibbsF(T, P, nc, ne, dGf0, aik, Ac, lamtrial, ntrial, lnPhiv);
      errnew = 0.0;
      for (int r = 0; r < n; ++r) errnew = errnew + elementwiseAbs(ftrial[r][0]);
      errnew = errnew / n;
      stepFactor = stepFactor * 0.5;
      attempts = attempts + 1;
    }
    if (attemptLog) attemptLog->push_back(attempts);
    f = ftrial;
    err = errnew;
    errIsWholeOne = false;
    nequil = ntrial;
    Lambda = lamtrial;
    iter = iter + 1;
  }
  // With nc = 5 and ne = 3, iter lands at index 8 and err at 9.
  Vector out = nequil;
  out.insert(out.end(), Lambda.begin(), Lambda.end());
  out.push_back(iter);
  out.push_back(err);
  return out;
}

}  // namespace reference
