#include <cmath>
#include <utility>
#include <vector>

#include "equilibrium/equilibrium.h"
#include "math/elementwise.h"
#include "platform/arith.h"

double Rgas = 0.0;

namespace {

// One solve's problem in flat arrays and the work space of its iteration,
// all allocated before the first iteration so that the iteration allocates
// nothing.
struct Solve {
  double T = 0, P = 0;
  int nc = 0, ne = 0, n = 0;
  const double* dGf0 = nullptr;
  const double* lnPhiv = nullptr;
  const double* Ac = nullptr;
  std::vector<double> aik;  // nc x ne, row by row
  // When set, a non-positive amount reaching the logarithm makes the
  // evaluation report false instead of ending the program.
  bool guarded = false;

  std::vector<double> store;
  std::vector<int> pivotWork;
  double* jac = nullptr;    // n x n, row by row
  double* rhs = nullptr;    // n: the negated residual, then the Newton step
  double* nWork = nullptr;  // nc: the Jacobian's own copy of the amounts
  double* lamWork = nullptr;  // ne: and of the multipliers
  double* f1 = nullptr;     // n: a perturbed residual
};

void setUp(Solve& s, double T, double P, int nc, int ne, const Vector& dGf0, const Matrix& aik,
           const Vector& Ac, const Vector& lnPhiv) {
  s.T = T;
  s.P = P;
  s.nc = nc;
  s.ne = ne;
  s.n = nc + ne;
  s.dGf0 = dGf0.data();
  s.lnPhiv = lnPhiv.data();
  s.Ac = Ac.data();
  s.aik.resize(static_cast<size_t>(nc) * ne);
  for (int i = 0; i < nc; ++i)
    for (int k = 0; k < ne; ++k) s.aik[i * ne + k] = aik[i][k];
}

void allocateWork(Solve& s) {
  const size_t n = s.n;
  s.store.assign(n * n + 3 * n + s.nc + s.ne, 0.0);
  s.pivotWork.assign(3 * n, 0);
  double* p = s.store.data();
  s.jac = p;
  p += n * n;
  s.rhs = p;
  p += n;
  s.f1 = p;
  p += n;
  s.nWork = p;
  p += s.nc;
  s.lamWork = p;
}

// ln x of an amount or a total: a non-positive x ends the program, or, in a
// guarded solve, makes the caller stop.
inline bool lnOf(const Solve& s, double x, double& out) {
  if (s.guarded && x <= 0.0) return false;
  out = checkedLog(x);
  return true;
}

// The residual at (Lambda, nequil) into f, one operation at a time. The two
// divisions (not one by Rgas*T) and ln n - ln ntot (not ln(n/ntot)) are
// deliberate: they fix the last digit.
bool residual(const Solve& s, const double* Lambda, const double* nequil, double* f) {
  const int nc = s.nc, ne = s.ne;
  double ntot = 0.0;
  for (int i = 0; i < nc; ++i) ntot = ntot + nequil[i];
  for (int i = 0; i < nc; ++i) {
    double v = checkedDiv(s.dGf0[i], Rgas);
    v = checkedDiv(v, s.T);
    double lnN, lnNtot;
    if (!lnOf(s, nequil[i], lnN)) return false;
    v = v + lnN;
    if (!lnOf(s, ntot, lnNtot)) return false;
    v = v - lnNtot;
    v = v + s.lnPhiv[i];
    v = v + checkedLog(s.P);
    const double* a = &s.aik[i * ne];
    for (int k = 0; k < ne; ++k) v = v + a[k] * Lambda[k];
    f[i] = v;
  }
  for (int k = 0; k < ne; ++k) {
    double v = -s.Ac[k];
    for (int j = 0; j < nc; ++j) v = v + s.aik[j * ne + k] * nequil[j];
    f[nc + k] = v;
  }
  return true;
}

// Forward differences around (Lambda, nequil), whose residual is f0, into
// s.jac. A perturbed value is restored by subtracting the step again,
// (x + h) - h, on purpose: later columns see the restored value.
bool jacobian(Solve& s, const double* Lambda, const double* nequil, const double* f0) {
  const int nc = s.nc, ne = s.ne, n = s.n;
  for (int i = 0; i < nc; ++i) s.nWork[i] = nequil[i];
  for (int k = 0; k < ne; ++k) s.lamWork[k] = Lambda[k];
  for (int c = 0; c < nc; ++c) {
    s.nWork[c] = s.nWork[c] + 0.0001;
    if (!residual(s, s.lamWork, s.nWork, s.f1)) return false;
    s.nWork[c] = s.nWork[c] - 0.0001;
    for (int r = 0; r < n; ++r) s.jac[r * n + c] = (s.f1[r] - f0[r]) / 0.0001;
  }
  for (int k = 0; k < ne; ++k) {
    s.lamWork[k] = s.lamWork[k] + 0.01;
    if (!residual(s, s.lamWork, s.nWork, s.f1)) return false;
    s.lamWork[k] = s.lamWork[k] - 0.01;
    for (int r = 0; r < n; ++r) s.jac[r * n + nc + k] = (s.f1[r] - f0[r]) / 0.01;
  }
  return true;
}

Matrix asColumn(const double* f, int n) {
  Matrix m(n, Vector(1));
  for (int r = 0; r < n; ++r) m[r][0] = f[r];
  return m;
}

// The damped Newton iteration behind gibbsMinimize and gibbsMinimizeGuarded.
MinimizeOutcome minimize(double T, double P, int nc, int ne, const Vector& dGf0, const Matrix& aik,
                         const Vector& Ac, const Vector& nequilStart, const Vector& lnPhiv,
                         double tol, int maxiter, bool guarded) {
  Solve s;
  setUp(s, T, P, nc, ne, dGf0, aik, Ac, lnPhiv);
  const int n = s.n;

  // The current point and the trial point of the step search.
  std::vector<double> points(2 * (n + n));
  double* nequil = points.data();
  double* Lambda = nequil + nc;
  double* f = Lambda + ne;
  double* ntrial = f + n;
  double* lamtrial = ntrial + nc;
  double* ftrial = lamtrial + ne;
  for (int i = 0; i < nc; ++i) nequil[i] = nequilStart[i];

  // The start is evaluated unguarded: a bad temperature, pressure or
  // starting amount ends the program in either form.
  residual(s, Lambda, nequil, f);
  allocateWork(s);
  s.guarded = guarded;

  int iter = 0;
  // err starts as the whole number 1; a NaN trial error compares as larger
  // than that whole number, so the first search then runs all 20 attempts.
  double err = 1.0;
  bool errIsWholeOne = true;
  bool stopped = false;
  while (nanGt(err, tol) && iter < maxiter) {
    // Newton step: the Jacobian solved for the negated residual.
    if (!jacobian(s, Lambda, nequil, f)) {
      stopped = true;
      break;
    }
    for (int r = 0; r < n; ++r) s.rhs[r] = -f[r];
    if (!gaussjInPlace(n, s.jac, s.rhs, s.pivotWork.data(), guarded)) {
      stopped = true;
      break;
    }
    const double* dx = s.rhs;

    // Step search: halve until the mean absolute residual is no larger.
    double stepFactor = 1.0;
    int attempts = 0;
    double errnew = err + 1.0;
    for (;;) {
      bool worse = errIsWholeOne ? (isNaN(errnew) || errnew > 1.0) : nanGt(errnew, err);
      if (!worse || attempts >= 20) break;
      bool marked = false;
      for (int i = 0; i < nc; ++i) {
        ntrial[i] = nequil[i] + stepFactor * dx[i];
        if (nanLe(ntrial[i], 0.0)) marked = true;
      }
      for (int k = 0; k < ne; ++k) lamtrial[k] = Lambda[k] + stepFactor * dx[nc + k];
      // A non-positive amount becomes a thousandth of its magnitude.
      if (marked)
        for (int i = 0; i < nc; ++i)
          if (nanLe(ntrial[i], 0.0)) ntrial[i] = elementwiseAbs(ntrial[i]) / 1000.0;
      if (!residual(s, lamtrial, ntrial, ftrial)) {
        stopped = true;
        break;
      }
      errnew = 0.0;
      for (int r = 0; r < n; ++r) errnew = errnew + elementwiseAbs(ftrial[r]);
      errnew = errnew / n;
      stepFactor = stepFactor / 2.0;
      ++attempts;
    }
    if (stopped) break;

    // The last attempt is taken whether or not it improved. Without any
    // attempt the trial values are the current ones already.
    if (attempts > 0) {
      std::swap(nequil, ntrial);
      std::swap(Lambda, lamtrial);
      std::swap(f, ftrial);
    }
    err = errnew;
    errIsWholeOne = false;
    ++iter;
  }

  MinimizeOutcome out;
  out.stopped = stopped;
  out.result.reserve(n + 2);
  out.result.insert(out.result.end(), nequil, nequil + nc);
  out.result.insert(out.result.end(), Lambda, Lambda + ne);
  out.result.push_back(iter);
  out.result.push_back(err);
  return out;
}

}  // namespace

Matrix gibbsF(double T, double P, int nc, int ne, const Vector& dGf0, const Matrix& aik,
              const Vector& Ac, const Vector& Lambda, const Vector& nequil, const Vector& lnPhiv) {
  Solve s;
  setUp(s, T, P, nc, ne, dGf0, aik, Ac, lnPhiv);
  Vector f(s.n);
  residual(s, Lambda.data(), nequil.data(), f.data());
  return asColumn(f.data(), s.n);
}

Matrix gibbsNumJacobian(double T, double P, int nc, int ne, const Vector& dGf0, const Matrix& aik,
                        const Vector& Ac, const Vector& Lambda, const Vector& nequil,
                        const Vector& lnPhiv) {
  Solve s;
  setUp(s, T, P, nc, ne, dGf0, aik, Ac, lnPhiv);
  allocateWork(s);
  const int n = s.n;
  Vector f0(n);
  residual(s, Lambda.data(), nequil.data(), f0.data());
  jacobian(s, Lambda.data(), nequil.data(), f0.data());
  Matrix jac(n, Vector(n));
  for (int r = 0; r < n; ++r)
    for (int c = 0; c < n; ++c) jac[r][c] = s.jac[r * n + c];
  return jac;
}

// Damped Newton minimization of the Gibbs energy. Makes true at once
//   dGf0[i]/(Rgas T) + ln n[i] - ln ntot + lnPhiv[i] + ln P + sum_k aik[i][k] Lambda[k] = 0
//   sum_j aik[j][k] n[j] - Ac[k] = 0
// and returns n (nc), Lambda (ne), iter, err. Each Newton step is halved at
// most 20 times until the mean absolute residual is no larger than before;
// the last try is taken in any case.
Vector gibbsMinimize(double T, double P, int nc, int ne, const Vector& dGf0, const Matrix& aik,
                     const Vector& Ac, const Vector& nequil, const Vector& lnPhiv, double tol,
                     int maxiter) {
  return minimize(T, P, nc, ne, dGf0, aik, Ac, nequil, lnPhiv, tol, maxiter, false).result;
}

MinimizeOutcome gibbsMinimizeGuarded(double T, double P, int nc, int ne, const Vector& dGf0,
                                     const Matrix& aik, const Vector& Ac, const Vector& nequil,
                                     const Vector& lnPhiv, double tol, int maxiter) {
  return minimize(T, P, nc, ne, dGf0, aik, Ac, nequil, lnPhiv, tol, maxiter, true);
}
