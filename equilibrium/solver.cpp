// The Gibbs-energy-minimization solver: the residual (gibbsF), its
// forward-difference Jacobian (gibbsNumJacobian) and the damped Newton
// iteration (gibbsMinimize, and gibbsMinimizeGuarded for a caller with a
// fallback).
//
// The equations. For nc species with amounts n[i] (gmol) and ne elements with
// multipliers Lambda[k], a solve makes true at once
//   f[i]      = dGf0[i]/Rgas/T + ln n[i] - ln ntot + lnPhiv[i] + ln P
//               + sum_k aik[i][k] Lambda[k] = 0              (species i)
//   f[nc + k] = -Ac[k] + sum_j aik[j][k] n[j] = 0            (element k)
// where ntot = sum_i n[i], T is in K, P in atm and dGf0 in J/gmol.
//
// The step policy. n starts at the caller's amounts, Lambda at zero and the
// error err at 1. While err > tol (a NaN ends the loop) and fewer than
// maxiter iterations have run, one iteration
//   - forms the Jacobian J by forward differences: 0.0001 added to an amount,
//     0.01 to a multiplier, each restored by subtracting the same step;
//   - solves J dx = -f for the Newton step by Gauss-Jordan elimination with
//     full pivoting (matoper), for the solution alone;
//   - searches along dx: tries n + s dx, Lambda + s dx with s = 1, 1/2, 1/4,
//     ..., at most 20 times, until the mean absolute residual errnew is no
//     larger than err; a trial amount that is not positive becomes a
//     thousandth of its magnitude; the last try is taken whether or not it
//     improved, and err becomes errnew.
// The result is one flat list: n (nc values), Lambda (ne values), the number
// of iterations, err.
//
// The code below shares work between the Jacobian's columns and allocates
// nothing inside the iteration, yet forms every value by the same operations
// in the same order as the plain transcription of the steps above in
// tests/solver/reference_solver.cpp: that transcription is the reference the
// solver tests hold this code to, bit for bit.

#include <string>
#include <utility>
#include <vector>

#include "equilibrium/equilibrium.h"
#include "math/elementwise.h"
#include "platform/arith.h"
#include "platform/fatal.h"

double Rgas = 0.0;

namespace {

// One solve's problem in flat arrays and the work space of its iteration,
// all allocated before the first iteration so that the iteration allocates
// nothing.
struct Solve {
  int nc = 0, ne = 0, n = 0;
  const double* lnPhiv = nullptr;
  const double* Ac = nullptr;
  std::vector<double> aik;   // nc x ne, row by row
  std::vector<double> aikT;  // ne x nc: column k of aik, species by species
  std::vector<double> g;     // dGf0[i] / Rgas / T, the same in every residual
  double lnP = 0;            // ln P, likewise
  // When set, a non-positive amount reaching the logarithm makes the
  // evaluation report false instead of ending the program.
  bool guarded = false;

  std::vector<double> store;
  std::vector<int> pivotWork;
  double* jac = nullptr;      // n x n, row by row
  double* rhs = nullptr;      // n: the negated residual, then the Newton step
  double* saved = nullptr;    // n x n + n: the elimination's copy of jac and rhs
  // The Jacobian's own copy of the point and the partial results that its
  // columns share.
  double* nWork = nullptr;    // nc: amounts
  double* lamWork = nullptr;  // ne: multipliers
  double* head = nullptr;     // nc: dGf0/Rgas/T + ln n, the start of each species row
  double* lamTerm = nullptr;  // ne x nc: aik[i][k] * Lambda[k]
  double* amtTerm = nullptr;  // ne x nc: aik[j][k] * n[j]
  double* balance = nullptr;  // ne: the element balances over the species done
  double* tail = nullptr;     // nc: a species row up to its multiplier terms
};

// A point of the iteration with its residual and the logarithms that went
// into it.
struct Point {
  double* nequil;  // nc
  double* Lambda;  // ne
  double* f;       // nc + ne
  double* lnN;     // nc: ln nequil[i]
  double ntot, lnNtot;
};

// The lists must hold nc species values and ne element values, and every
// row of aik ne values; reading past a list's end is refused.
void requireSizes(const char* routine, int nc, int ne, const Vector& dGf0, const Matrix& aik,
                  const Vector& Ac, const Vector& nequil, const Vector& lnPhiv,
                  const Vector* Lambda) {
  bool fits = nc >= 0 && ne >= 0;
  if (fits) {
    const size_t c = nc, e = ne;
    fits = dGf0.size() >= c && aik.size() >= c && nequil.size() >= c && lnPhiv.size() >= c &&
           Ac.size() >= e && (Lambda == nullptr || Lambda->size() >= e);
    for (size_t i = 0; fits && i < c; ++i) fits = aik[i].size() >= e;
  }
  if (!fits) fatalError(std::string(routine) + ": nc and ne do not fit the lists given");
}

// Copies the problem into s: aik row by row and column by column, and the
// terms of the species equations that every residual shares.
void setUp(Solve& s, double T, double P, int nc, int ne, const Vector& dGf0, const Matrix& aik,
           const Vector& Ac, const Vector& lnPhiv) {
  s.nc = nc;
  s.ne = ne;
  s.n = nc + ne;
  s.lnPhiv = lnPhiv.data();
  s.Ac = Ac.data();
  s.aik.resize(static_cast<size_t>(nc) * ne);
  s.aikT.resize(static_cast<size_t>(nc) * ne);
  for (int i = 0; i < nc; ++i)
    for (int k = 0; k < ne; ++k) {
      s.aik[i * ne + k] = aik[i][k];
      s.aikT[k * nc + i] = aik[i][k];
    }
  // The parts of the species equations that stay fixed through a solve,
  // formed once: two divisions, not one by Rgas*T, deliberately. A zero
  // Rgas or T fails here at species 1, before any logarithm, as it would in
  // the first residual.
  s.g.resize(nc);
  for (int i = 0; i < nc; ++i) {
    double v = checkedDiv(dGf0[i], Rgas);
    s.g[i] = checkedDiv(v, T);
  }
  if (nc > 0) s.lnP = checkedLog(P);
}

// Carves the iteration's work space out of one allocation: the Jacobian, the
// right-hand side, the elimination's copy, and the Jacobian's partial results.
void allocateWork(Solve& s) {
  const size_t n = s.n, nc = s.nc, ne = s.ne;
  s.store.assign(2 * (n * n + n) + 3 * nc + 2 * ne + 2 * ne * nc, 0.0);
  s.pivotWork.assign(4 * n, 0);
  double* p = s.store.data();
  auto take = [&p](size_t count) {
    double* q = p;
    p += count;
    return q;
  };
  s.jac = take(n * n);
  s.rhs = take(n);
  s.saved = take(n * n + n);
  s.nWork = take(nc);
  s.lamWork = take(ne);
  s.head = take(nc);
  s.lamTerm = take(ne * nc);
  s.amtTerm = take(ne * nc);
  s.balance = take(ne);
  s.tail = take(nc);
}

// ln x of an amount or a total: a non-positive x ends the program, or, in a
// guarded solve, makes the caller stop.
inline bool lnOf(const Solve& s, double x, double& out) {
  if (s.guarded && x <= 0.0) return false;
  out = checkedLog(x);
  return true;
}

// The residual from the logarithms of the amounts and of their total, one
// operation at a time in the order of the equations:
//   f[i] = dGf0[i]/Rgas/T + ln n[i] - ln ntot + lnPhiv[i] + ln P + sum_k aik[i][k] Lambda[k]
//   f[nc + k] = -Ac[k] + sum_j aik[j][k] n[j]
// The two divisions (not one by Rgas*T) and ln n - ln ntot (not ln(n/ntot))
// are deliberate: they fix the last digit.
void rows(const Solve& s, const double* Lambda, const double* nequil, const double* lnN,
          double lnNtot, double* f) {
  const int nc = s.nc, ne = s.ne;
  for (int i = 0; i < nc; ++i) {
    double v = s.g[i];
    v = v + lnN[i];
    v = v - lnNtot;
    v = v + s.lnPhiv[i];
    v = v + s.lnP;
    const double* a = &s.aik[i * ne];
    for (int k = 0; k < ne; ++k) v = v + a[k] * Lambda[k];
    f[i] = v;
  }
  for (int k = 0; k < ne; ++k) {
    double v = -s.Ac[k];
    for (int j = 0; j < nc; ++j) v = v + s.aik[j * ne + k] * nequil[j];
    f[nc + k] = v;
  }
}

// ntot, summed in species order.
inline double total(const double* nequil, int nc) {
  double ntot = 0.0;
  for (int i = 0; i < nc; ++i) ntot = ntot + nequil[i];
  return ntot;
}

// The residual of a point whose amounts and multipliers are set, with the
// logarithms it takes. Which logarithm fails first makes no difference: the
// message, or the guarded stop, is the same.
bool evaluate(const Solve& s, Point& p) {
  p.ntot = total(p.nequil, s.nc);
  if (s.nc > 0 && !lnOf(s, p.ntot, p.lnNtot)) return false;
  for (int i = 0; i < s.nc; ++i)
    if (!lnOf(s, p.nequil[i], p.lnN[i])) return false;
  rows(s, p.Lambda, p.nequil, p.lnN, p.lnNtot, p.f);
  return true;
}

// Forward differences around the point p into s.jac, column by column:
//   amount c:     (f(n[c] + 0.0001) - f) / 0.0001, then n[c] = (n[c] + 0.0001) - 0.0001
//   multiplier k: (f(Lambda[k] + 0.01) - f) / 0.01, then Lambda[k] = (Lambda[k] + 0.01) - 0.01
// The division by the step (not a product with its reciprocal) and the
// perturb-then-subtract restore are deliberate: later columns see the
// restored value, which can differ from the original in the last place.
//
// Each perturbed residual is the one gibbsF would give, formed by the same
// operations in the same order; only what cannot differ is shared between
// columns: the logarithms of amounts whose bits are unchanged, the products
// aik * Lambda and aik * n of unchanged values, and the leading part of every
// sum (the total and the element balances over the species before column c,
// whose amounts are final).
bool jacobian(Solve& s, const Point& p) {
  const int nc = s.nc, ne = s.ne, n = s.n;
  const double* f0 = p.f;
  for (int i = 0; i < nc; ++i) {
    s.nWork[i] = p.nequil[i];
    s.head[i] = s.g[i] + p.lnN[i];
  }
  for (int k = 0; k < ne; ++k) {
    s.lamWork[k] = p.Lambda[k];
    s.balance[k] = -s.Ac[k];
    const double* a = &s.aikT[k * nc];
    for (int i = 0; i < nc; ++i) {
      s.lamTerm[k * nc + i] = a[i] * p.Lambda[k];
      s.amtTerm[k * nc + i] = a[i] * p.nequil[i];
    }
  }
  double ntotDone = 0.0;  // the total over the species before column c
  for (int c = 0; c < nc; ++c) {
    const double x = s.nWork[c];
    const double up = x + 0.0001;
    double ntot = ntotDone + up;
    for (int j = c + 1; j < nc; ++j) ntot = ntot + s.nWork[j];
    double lnNtot, lnUp;
    if (!lnOf(s, ntot, lnNtot) || !lnOf(s, up, lnUp)) return false;
    const double headC = s.head[c];
    s.head[c] = s.g[c] + lnUp;
    for (int r = 0; r < nc; ++r) {
      double v = s.head[r];
      v = v - lnNtot;
      v = v + s.lnPhiv[r];
      v = v + s.lnP;
      for (int k = 0; k < ne; ++k) v = v + s.lamTerm[k * nc + r];
      s.jac[r * n + c] = (v - f0[r]) / 0.0001;
    }
    for (int k = 0; k < ne; ++k) {
      const double* term = &s.amtTerm[k * nc];
      double v = s.balance[k] + s.aikT[k * nc + c] * up;
      for (int j = c + 1; j < nc; ++j) v = v + term[j];
      s.jac[(nc + k) * n + c] = (v - f0[nc + k]) / 0.0001;
    }

    // Restore; the restored amount's logarithm is due in the next residual.
    const double back = up - 0.0001;
    s.nWork[c] = back;
    if (sameBits(back, x)) {
      s.head[c] = headC;
    } else {
      double lnBack = 0;
      if ((c + 1 < nc || ne > 0) && !lnOf(s, back, lnBack)) return false;
      s.head[c] = s.g[c] + lnBack;
      for (int k = 0; k < ne; ++k) s.amtTerm[k * nc + c] = s.aikT[k * nc + c] * back;
    }
    ntotDone = ntotDone + back;
    for (int k = 0; k < ne; ++k) s.balance[k] = s.balance[k] + s.amtTerm[k * nc + c];
  }

  // The multiplier columns all see the restored amounts: one total, one set
  // of element balances, one start of every species row.
  double lnNtot = p.lnNtot;
  if (!sameBits(ntotDone, p.ntot) && !lnOf(s, ntotDone, lnNtot)) return false;
  for (int r = 0; r < nc; ++r) {
    double v = s.head[r];
    v = v - lnNtot;
    v = v + s.lnPhiv[r];
    v = v + s.lnP;
    s.tail[r] = v;
  }
  for (int k = 0; k < ne; ++k) {
    double* term = &s.lamTerm[k * nc];
    const double* a = &s.aikT[k * nc];
    const double up = s.lamWork[k] + 0.01;
    for (int r = 0; r < nc; ++r) term[r] = a[r] * up;
    for (int r = 0; r < nc; ++r) {
      double v = s.tail[r];
      for (int kk = 0; kk < ne; ++kk) v = v + s.lamTerm[kk * nc + r];
      s.jac[r * n + nc + k] = (v - f0[r]) / 0.01;
    }
    for (int kk = 0; kk < ne; ++kk)
      s.jac[(nc + kk) * n + nc + k] = (s.balance[kk] - f0[nc + kk]) / 0.01;
    const double back = up - 0.01;
    s.lamWork[k] = back;
    for (int r = 0; r < nc; ++r) term[r] = a[r] * back;
  }
  return true;
}

// The residual as a column matrix of n rows, as gibbsF returns it.
Matrix asColumn(const double* f, int n) {
  Matrix m(n, Vector(1));
  for (int r = 0; r < n; ++r) m[r][0] = f[r];
  return m;
}

// Lays out a point in buf, which holds 3 nc + 2 ne values.
Point pointIn(double* buf, int nc, int ne) {
  Point p;
  p.nequil = buf;
  p.Lambda = buf + nc;
  p.f = p.Lambda + ne;
  p.lnN = p.f + nc + ne;
  p.ntot = 0;
  p.lnNtot = 0;
  return p;
}

// The damped Newton iteration behind gibbsMinimize and gibbsMinimizeGuarded.
MinimizeOutcome minimize(double T, double P, int nc, int ne, const Vector& dGf0, const Matrix& aik,
                         const Vector& Ac, const Vector& nequilStart, const Vector& lnPhiv,
                         double tol, int maxiter, bool guarded, const char* routine) {
  requireSizes(routine, nc, ne, dGf0, aik, Ac, nequilStart, lnPhiv, nullptr);
  Solve s;
  setUp(s, T, P, nc, ne, dGf0, aik, Ac, lnPhiv);
  const int n = s.n;

  // The current point and the trial point of the step search. Lambda and
  // the trial values start at zero.
  const int pointSize = 3 * nc + 2 * ne;
  std::vector<double> points(2 * static_cast<size_t>(pointSize), 0.0);
  Point cur = pointIn(points.data(), nc, ne);
  Point trial = pointIn(points.data() + pointSize, nc, ne);
  for (int i = 0; i < nc; ++i) cur.nequil[i] = nequilStart[i];

  // The start is evaluated unguarded: a bad temperature, pressure or
  // starting amount ends the program in either form.
  evaluate(s, cur);
  allocateWork(s);
  s.guarded = guarded;

  int iter = 0;
  // err starts as the whole number 1; a NaN trial error compares as larger
  // than that whole number, so the first search then runs all 20 attempts.
  double err = 1.0;
  bool errIsWholeOne = true;
  bool stopped = false;
  while (nanGt(err, tol) && iter < maxiter) {
    // Newton step: the Jacobian solved for the negated residual. The
    // Jacobian's base residual is cur.f: it was formed at this very point by
    // the same arithmetic.
    if (!jacobian(s, cur)) {
      stopped = true;
      break;
    }
    for (int r = 0; r < n; ++r) s.rhs[r] = -cur.f[r];
    if (!gaussjSolveInPlace(n, s.jac, s.rhs, s.saved, s.pivotWork.data(), guarded)) {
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
        trial.nequil[i] = cur.nequil[i] + stepFactor * dx[i];
        if (nanLe(trial.nequil[i], 0.0)) marked = true;
      }
      for (int k = 0; k < ne; ++k) trial.Lambda[k] = cur.Lambda[k] + stepFactor * dx[nc + k];
      // A non-positive amount becomes a thousandth of its magnitude.
      if (marked)
        for (int i = 0; i < nc; ++i)
          if (nanLe(trial.nequil[i], 0.0))
            trial.nequil[i] = elementwiseAbs(trial.nequil[i]) / 1000.0;
      if (!evaluate(s, trial)) {
        stopped = true;
        break;
      }
      errnew = 0.0;
      for (int r = 0; r < n; ++r) errnew = errnew + elementwiseAbs(trial.f[r]);
      errnew = errnew / n;
      stepFactor = stepFactor / 2.0;
      ++attempts;
    }
    if (stopped) break;

    // The last attempt is taken whether or not it improved. Without any
    // attempt the trial values are the current ones already.
    if (attempts > 0) std::swap(cur, trial);
    err = errnew;
    errIsWholeOne = false;
    ++iter;
  }

  MinimizeOutcome out;
  out.stopped = stopped;
  out.result.reserve(n + 2);
  out.result.insert(out.result.end(), cur.nequil, cur.nequil + nc);
  out.result.insert(out.result.end(), cur.Lambda, cur.Lambda + ne);
  out.result.push_back(iter);
  out.result.push_back(err);
  return out;
}

// A point set from the caller's lists, in buf (3 nc + 2 ne values).
Point pointFrom(double* buf, int nc, int ne, const Vector& Lambda, const Vector& nequil) {
  Point p = pointIn(buf, nc, ne);
  for (int i = 0; i < nc; ++i) p.nequil[i] = nequil[i];
  for (int k = 0; k < ne; ++k) p.Lambda[k] = Lambda[k];
  return p;
}

}  // namespace

// The residual at the caller's point; see rows for the equations.
Matrix gibbsF(double T, double P, int nc, int ne, const Vector& dGf0, const Matrix& aik,
              const Vector& Ac, const Vector& Lambda, const Vector& nequil, const Vector& lnPhiv) {
  requireSizes("gibbsF", nc, ne, dGf0, aik, Ac, nequil, lnPhiv, &Lambda);
  Solve s;
  setUp(s, T, P, nc, ne, dGf0, aik, Ac, lnPhiv);
  Vector buf(3 * nc + 2 * ne);
  Point p = pointFrom(buf.data(), nc, ne, Lambda, nequil);
  evaluate(s, p);
  return asColumn(p.f, s.n);
}

// The Jacobian at the caller's point, as the iteration forms it.
Matrix gibbsNumJacobian(double T, double P, int nc, int ne, const Vector& dGf0, const Matrix& aik,
                        const Vector& Ac, const Vector& Lambda, const Vector& nequil,
                        const Vector& lnPhiv) {
  requireSizes("gibbsNumJacobian", nc, ne, dGf0, aik, Ac, nequil, lnPhiv, &Lambda);
  Solve s;
  setUp(s, T, P, nc, ne, dGf0, aik, Ac, lnPhiv);
  allocateWork(s);
  const int n = s.n;
  Vector buf(3 * nc + 2 * ne);
  Point p = pointFrom(buf.data(), nc, ne, Lambda, nequil);
  evaluate(s, p);
  jacobian(s, p);
  Matrix jac(n, Vector(n));
  for (int r = 0; r < n; ++r)
    for (int c = 0; c < n; ++c) jac[r][c] = s.jac[r * n + c];
  return jac;
}

// Damped Newton minimization of the Gibbs energy: the species equations and
// the element balances at the top of this file, solved together. Returns n
// (nc), Lambda (ne), iter, err; each Newton step is tried at most 20 times,
// halved after every try whose mean absolute residual is larger than
// before, and the last try is taken in any case.
Vector gibbsMinimize(double T, double P, int nc, int ne, const Vector& dGf0, const Matrix& aik,
                     const Vector& Ac, const Vector& nequil, const Vector& lnPhiv, double tol,
                     int maxiter) {
  return minimize(T, P, nc, ne, dGf0, aik, Ac, nequil, lnPhiv, tol, maxiter, false,
                  "gibbsMinimize")
      .result;
}

// The same iteration, stopping instead of ending the program where an amount
// that is not positive reaches a logarithm or a pivot is an exact zero.
MinimizeOutcome gibbsMinimizeGuarded(double T, double P, int nc, int ne, const Vector& dGf0,
                                     const Matrix& aik, const Vector& Ac, const Vector& nequil,
                                     const Vector& lnPhiv, double tol, int maxiter) {
  return minimize(T, P, nc, ne, dGf0, aik, Ac, nequil, lnPhiv, tol, maxiter, true,
                  "gibbsMinimizeGuarded");
}
