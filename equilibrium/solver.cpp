#include <cmath>

#include "equilibrium/equilibrium.h"
#include "math/elementwise.h"
#include "platform/arith.h"

double Rgas = 0.0;

// Species equations, then element balances, one operation at a time. The two
// divisions (not one by Rgas*T) and ln n - ln ntot (not ln(n/ntot)) are
// deliberate: they fix the last digit.
Matrix gibbsF(double T, double P, int nc, int ne, const Vector& dGf0, const Matrix& aik,
              const Vector& Ac, const Vector& Lambda, const Vector& nequil, const Vector& lnPhiv) {
  double ntot = 0.0;
  for (int i = 0; i < nc; ++i) ntot = ntot + nequil[i];
  Matrix f(nc + ne, Vector(1));
  for (int i = 0; i < nc; ++i) {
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

// Forward differences. A perturbed value is restored by subtracting the step
// again, (x + h) - h, on purpose: later columns see the restored value.
Matrix gibbsNumJacobian(double T, double P, int nc, int ne, const Vector& dGf0, const Matrix& aik,
                        const Vector& Ac, const Vector& Lambda, const Vector& nequil,
                        const Vector& lnPhiv) {
  const int n = nc + ne;
  Vector lam = Lambda, nw = nequil;
  Matrix jac(n, Vector(n, 0.0));
  Matrix f0 = gibbsF(T, P, nc, ne, dGf0, aik, Ac, lam, nw, lnPhiv);
  for (int c = 0; c < nc; ++c) {
    nw[c] = nw[c] + 0.0001;
    Matrix f1 = gibbsF(T, P, nc, ne, dGf0, aik, Ac, lam, nw, lnPhiv);
    nw[c] = nw[c] - 0.0001;
    for (int r = 0; r < n; ++r) jac[r][c] = (f1[r][0] - f0[r][0]) / 0.0001;
  }
  for (int k = 0; k < ne; ++k) {
    lam[k] = lam[k] + 0.01;
    Matrix f1 = gibbsF(T, P, nc, ne, dGf0, aik, Ac, lam, nw, lnPhiv);
    lam[k] = lam[k] - 0.01;
    for (int r = 0; r < n; ++r) jac[r][nc + k] = (f1[r][0] - f0[r][0]) / 0.01;
  }
  return jac;
}

// Damped Newton minimization of the Gibbs energy. Makes true at once
//   dGf0[i]/(Rgas T) + ln n[i] - ln ntot + lnPhiv[i] + ln P + sum_k aik[i][k] Lambda[k] = 0
//   sum_j aik[j][k] n[j] - Ac[k] = 0
// and returns n (nc), Lambda (ne), iter, err. Each Newton step is halved at
// most 20 times until the mean absolute residual is no larger than before;
// the last try is taken in any case.
Vector gibbsMinimize(double T, double P, int nc, int ne, const Vector& dGf0, const Matrix& aik,
                     const Vector& Ac, const Vector& nequilStart, const Vector& lnPhiv, double tol,
                     int maxiter) {
  const int n = nc + ne;
  Vector Lambda(ne, 0.0), lamtrial(ne, 0.0), ntrial(nc, 0.0);
  Vector nequil(nequilStart.begin(), nequilStart.begin() + nc);
  Matrix f = gibbsF(T, P, nc, ne, dGf0, aik, Ac, Lambda, nequil, lnPhiv);
  Matrix ftrial = f;
  int iter = 0;
  // err starts as the whole number 1; a NaN trial error compares as larger
  // than that whole number, so the first search then runs all 20 attempts.
  double err = 1.0;
  bool errWhole = true;
  double errnew = 0.0;
  while (nanGt(err, tol) && iter < maxiter) {
    Matrix jac = gibbsNumJacobian(T, P, nc, ne, dGf0, aik, Ac, Lambda, nequil, lnPhiv);
    Matrix negf(n, Vector(1));
    for (int r = 0; r < n; ++r) negf[r][0] = -f[r][0];
    Matrix sol = GAUSSJ(n, jac, 1, negf);
    Vector dx(n);
    for (int r = 0; r < n; ++r) dx[r] = sol[r][n];

    // Step search.
    double stepFactor = 1.0;
    int attempts = 0;
    errnew = err + 1.0;
    auto worse = [&] { return errWhole ? (isNaN(errnew) || errnew > err) : nanGt(errnew, err); };
    while (worse() && attempts < 20) {
      bool marked = false;
      for (int i = 0; i < nc; ++i) {
        ntrial[i] = nequil[i] + stepFactor * dx[i];
        if (nanLe(ntrial[i], 0.0)) marked = true;
      }
      for (int k = 0; k < ne; ++k) lamtrial[k] = Lambda[k] + stepFactor * dx[nc + k];
      if (marked) {
        for (int i = 0; i < nc; ++i)
          if (nanLe(ntrial[i], 0.0)) ntrial[i] = elementwiseAbs(ntrial[i]) / 1000.0;
      }
      ftrial = gibbsF(T, P, nc, ne, dGf0, aik, Ac, lamtrial, ntrial, lnPhiv);
      errnew = 0.0;
      for (int r = 0; r < n; ++r) errnew = errnew + elementwiseAbs(ftrial[r][0]);
      errnew = errnew / n;
      stepFactor = stepFactor / 2.0;
      ++attempts;
    }

    // The last attempt is taken whether or not it improved.
    f = ftrial;
    err = errnew;
    errWhole = false;
    nequil = ntrial;
    Lambda = lamtrial;
    ++iter;
  }

  Vector result;
  result.reserve(n + 2);
  result.insert(result.end(), nequil.begin(), nequil.end());
  result.insert(result.end(), Lambda.begin(), Lambda.end());
  result.push_back(iter);
  result.push_back(err);
  return result;
}
