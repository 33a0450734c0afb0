// gibbsMinimizeRobust: the Gibbs-energy minimum by Newton's method on the
// element-potential dual, for the grid points the damped iteration misses.

#include <cfloat>
#include <cmath>
#include <numbers>
#include <vector>

#include "equilibrium/equilibrium.h"
#include "platform/arith.h"

namespace {

// gmol: the species holding an element missing from the feed have a true
// amount of 0. They are reported between these two amounts where they can
// be: far too little to count in any balance, yet positive doubles whose
// logarithms are exact.
constexpr double absentAmount = 1e-300;
constexpr double negligibleAmount = 1e-100;

// Limit on a Newton step along each principal axis of the curvature, in
// element potentials.
constexpr double maxStep = 8.0;

// Armijo constant of the line search, its limit of halvings, and the limit
// of doublings of a limited step.
constexpr double armijo = 1e-4;
constexpr int maxHalvings = 60;
constexpr int maxDoublings = 20;

// The problem over the species that can form (those without an element
// that the feed lacks) and the elements present in the feed. Element
// potentials pi = -Lambda; d = (1, ..., 1) is the direction along which
// the dual objective does not change.
struct Dual {
  int ns = 0, m = 0;
  std::vector<int> species;   // ns: species numbers (0-based)
  std::vector<int> elements;  // m: element numbers (0-based)
  std::vector<double> a;      // ns x m, row by row: atoms of the elements kept
  std::vector<double> c;      // ns: atoms per molecule over the elements kept (a_i . d)
  std::vector<double> g;      // ns: dGf0/Rgas/T + lnPhiv + ln P
  std::vector<double> b;      // m: gmol of each element, divided by 2^scaleExp
  double B = 0;               // b . d
  int scaleExp = 0;           // the totals' scale: amounts of the dual are in 2^scaleExp gmol
};

// The dual at one set of element potentials, moved along d onto the
// surface sum_i exp(a_i . u - g_i) = 1, where the mole fractions are
// y_i = exp(a_i . u - g_i).
struct Eval {
  std::vector<double> u;     // m: element potentials on the surface
  std::vector<double> lnY;   // ns: ln y_i
  std::vector<double> y;     // ns
  std::vector<double> w;     // m: atoms of each element per molecule of mixture
  double mbar = 0;           // atoms per molecule of mixture (w . d)
  double lnN = 0, N = 0;     // total amount B / mbar, in the dual's scaled unit
  double H = 0;              // dual objective b . u
  std::vector<double> grad;  // m: b - N w, the element balances negated
  double gradNorm = 0;       // largest |grad_k|
};

// ln sum_i exp(z_i + t c_i) by the largest exponent first, so nothing
// overflows and no trace species is lost to underflow before the sum;
// slope receives its derivative in t (the y-weighted mean of c).
double logSumExp(const std::vector<double>& z, const std::vector<double>& c, double t,
                 double* slope) {
  double top = -INFINITY;
  for (size_t i = 0; i < z.size(); ++i) top = std::fmax(top, z[i] + t * c[i]);
  double sum = 0, weighted = 0;
  for (size_t i = 0; i < z.size(); ++i) {
    double e = std::exp(z[i] + t * c[i] - top);
    sum += e;
    weighted += e * c[i];
  }
  if (slope) *slope = weighted / sum;
  return top + std::log(sum);
}

// Evaluates the dual at pi: finds t with ln sum_i exp(a_i . pi - g_i + t c_i) = 0
// (convex and increasing in t, so Newton's method converges from any start),
// then the mole fractions, the total amount, the objective and its gradient
// at u = pi + t d. False when no such t is found.
bool evaluate(const Dual& d, const std::vector<double>& pi, Eval& e, std::vector<double>& z) {
  const int ns = d.ns, m = d.m;
  for (int i = 0; i < ns; ++i) {
    double v = -d.g[i];
    for (int k = 0; k < m; ++k) v += d.a[i * m + k] * pi[k];
    z[i] = v;
  }
  double t = 0;
  for (int it = 0; it < 200; ++it) {
    double slope = 0;
    double F = logSumExp(z, d.c, t, &slope);
    if (!std::isfinite(F) || !(slope > 0)) return false;
    double dt = F / slope;
    t -= dt;
    if (std::fabs(dt) <= 4 * DBL_EPSILON * (1 + std::fabs(t))) break;
  }
  if (!std::isfinite(t)) return false;
  const double F = logSumExp(z, d.c, t, nullptr);

  e.u.resize(m);
  e.lnY.resize(ns);
  e.y.resize(ns);
  e.w.assign(m, 0.0);
  e.grad.resize(m);
  for (int k = 0; k < m; ++k) e.u[k] = pi[k] + t;
  e.mbar = 0;
  for (int i = 0; i < ns; ++i) {
    e.lnY[i] = z[i] + t * d.c[i] - F;
    e.y[i] = std::exp(e.lnY[i]);
    for (int k = 0; k < m; ++k) e.w[k] += e.y[i] * d.a[i * m + k];
    e.mbar += e.y[i] * d.c[i];
  }
  if (!(e.mbar > 0)) return false;
  e.N = d.B / e.mbar;
  e.lnN = std::log(d.B) - std::log(e.mbar);
  e.H = 0;
  e.gradNorm = 0;
  for (int k = 0; k < m; ++k) {
    e.H += d.b[k] * e.u[k];
    e.grad[k] = d.b[k] - e.N * e.w[k];
    e.gradNorm = std::fmax(e.gradNorm, std::fabs(e.grad[k]));
  }
  return std::isfinite(e.H) && std::isfinite(e.gradNorm);
}

// Eigenvalues and eigenvectors of the symmetric m x m matrix A (row by
// row) by cyclic Jacobi rotations: on return A's diagonal holds the
// eigenvalues and column j of V the eigenvector of the j-th.
void symmetricEigen(int m, std::vector<double>& A, std::vector<double>& V) {
  V.assign(static_cast<size_t>(m) * m, 0.0);
  for (int k = 0; k < m; ++k) V[k * m + k] = 1;
  for (int sweep = 0; sweep < 100; ++sweep) {
    double off = 0, diag = 0;
    for (int p = 0; p < m; ++p) {
      diag += A[p * m + p] * A[p * m + p];
      for (int q = p + 1; q < m; ++q) off += A[p * m + q] * A[p * m + q];
    }
    if (!(off > 1e-32 * diag)) return;
    for (int p = 0; p < m; ++p)
      for (int q = p + 1; q < m; ++q) {
        const double apq = A[p * m + q];
        if (apq == 0) continue;
        // The rotation that zeroes A[p][q].
        const double theta = (A[q * m + q] - A[p * m + p]) / (2 * apq);
        const double t =
            (theta >= 0 ? 1.0 : -1.0) / (std::fabs(theta) + std::sqrt(theta * theta + 1));
        const double c = 1 / std::sqrt(t * t + 1), s = t * c;
        for (int k = 0; k < m; ++k) {
          const double akp = A[k * m + p], akq = A[k * m + q];
          A[k * m + p] = c * akp - s * akq;
          A[k * m + q] = s * akp + c * akq;
        }
        for (int k = 0; k < m; ++k) {
          const double apk = A[p * m + k], aqk = A[q * m + k];
          A[p * m + k] = c * apk - s * aqk;
          A[q * m + k] = s * apk + c * aqk;
        }
        for (int k = 0; k < m; ++k) {
          const double vkp = V[k * m + p], vkq = V[k * m + q];
          V[k * m + p] = c * vkp - s * vkq;
          V[k * m + q] = s * vkp + c * vkq;
        }
      }
  }
}

// The Newton step of the dual at e, limited along each principal axis of
// the curvature. The negated Hessian is N P' S P, with S the covariance of
// the atom rows under y and P = I - d w' / mbar; with
// r_i = (a_i - w) - w (c_i - mbar) / mbar it is N sum_i y_i r_i r_i'. Along
// d, where the objective is constant, it is singular; there the gradient
// has no component either, and the step gets none. Along each eigenvector
// v with eigenvalue l the step is (v . grad) / l, limited to maxStep: far
// from the maximum, where a species that must grow is still a trace and
// the curvature with it, the step along its axis is long and is limited;
// in directions that only a vanishing trace species bends, the limit keeps
// such a step from shortening the rest of the step. Every component has the
// sign of the gradient's, so the step always points uphill.
std::vector<double> newtonStep(const Dual& d, const Eval& e, bool& limited) {
  const int ns = d.ns, m = d.m;
  std::vector<double> M(static_cast<size_t>(m) * m, 0.0), r(m), V;
  for (int i = 0; i < ns; ++i) {
    if (e.y[i] == 0) continue;
    const double shift = (d.c[i] - e.mbar) / e.mbar;
    for (int k = 0; k < m; ++k) r[k] = (d.a[i * m + k] - e.w[k]) - e.w[k] * shift;
    const double wy = e.N * e.y[i];
    for (int j = 0; j < m; ++j)
      for (int k = 0; k <= j; ++k) M[j * m + k] += wy * r[j] * r[k];
  }
  for (int j = 0; j < m; ++j)
    for (int k = 0; k < j; ++k) M[k * m + j] = M[j * m + k];
  symmetricEigen(m, M, V);
  // The gradient has no component along d but for rounding; none is taken.
  std::vector<double> grad = e.grad;
  double alongD = 0;
  for (int k = 0; k < m; ++k) alongD += grad[k];
  for (int k = 0; k < m; ++k) grad[k] -= alongD / m;
  double top = 0;
  for (int j = 0; j < m; ++j) top = std::fmax(top, M[j * m + j]);
  const double floor = top > 0 && std::isfinite(top) ? 1e-14 * top : DBL_MIN;
  std::vector<double> s(m, 0.0);
  limited = false;
  for (int j = 0; j < m; ++j) {
    double along = 0;
    for (int k = 0; k < m; ++k) along += V[k * m + j] * grad[k];
    double coef = along / std::fmax(M[j * m + j], floor);
    if (!std::isfinite(coef) || std::fabs(coef) > maxStep) {
      coef = along >= 0 ? maxStep : -maxStep;
      limited = true;
    }
    for (int k = 0; k < m; ++k) s[k] += coef * V[k * m + j];
  }
  return s;
}

// The point reported for the dual at e: amounts, multipliers and the mean
// absolute residual of the equations of gibbsF, formed in its order of
// operations, into result (nequil, Lambda, iter, err). Returns the same
// measure with the element balances in the dual's scaled unit, by which
// the solve judges its own progress.
//
// The amount of a species that can form is N y_i. A species holding an
// element missing from the feed gets the amount its equation gives with the
// multiplier chosen for that element (see below). An amount below the
// normal range of doubles cannot hold its digits: its equation is checked
// with the logarithm the dual holds, and the amount is reported as the
// nearest double, or as the smallest positive double where it would round
// to 0.
double report(const Dual& d, const Eval& e, double T, double P, int nc, int ne, const Vector& dGf0,
            const Matrix& aik, const Vector& Ac, const Vector& lnPhiv,
            const std::vector<bool>& absent, const std::vector<double>& gAll, Vector& result) {
  result.assign(static_cast<size_t>(nc + ne + 2), 0.0);
  double* nequil = result.data();
  double* Lambda = result.data() + nc;
  std::vector<double> lnn(nc);

  // The total amount at the feed's own scale.
  const double lnN = d.scaleExp == 0 ? e.lnN : e.lnN + d.scaleExp * std::numbers::ln2;
  for (int k = 0; k < d.m; ++k) Lambda[d.elements[k]] = -e.u[k];
  for (int j = 0; j < d.ns; ++j) lnn[d.species[j]] = lnN + e.lnY[j];

  // Multipliers of the elements missing from the feed: no smaller than 0,
  // large enough that every species holding one has at most negligibleAmount,
  // and raised further until the first of them is down to absentAmount. So
  // their amounts lie between the two wherever one multiplier allows it.
  // For such a species, lnRest sums its equation over the kept elements.
  std::vector<double> lnRest(nc, 0.0);
  for (int i = 0; i < nc; ++i) {
    if (!absent[i]) continue;
    double v = lnN - gAll[i];
    for (int k = 0; k < d.m; ++k) v -= aik[i][d.elements[k]] * Lambda[d.elements[k]];
    lnRest[i] = v;
  }
  const double lnAbsent = std::log(absentAmount), lnNegligible = std::log(negligibleAmount);
  for (int k = 0; k < ne; ++k) {
    if (Ac[k] != 0) continue;
    double down = INFINITY, negligible = 0;
    for (int i = 0; i < nc; ++i)
      if (absent[i] && aik[i][k] > 0) {
        down = std::fmin(down, (lnRest[i] - lnAbsent) / aik[i][k]);
        negligible = std::fmax(negligible, (lnRest[i] - lnNegligible) / aik[i][k]);
      }
    Lambda[k] = std::isfinite(down) ? std::fmax(negligible, down) : 0.0;
  }
  for (int i = 0; i < nc; ++i) {
    if (!absent[i]) continue;
    double v = lnRest[i];
    for (int k = 0; k < ne; ++k)
      if (Ac[k] == 0) v -= aik[i][k] * Lambda[k];
    lnn[i] = v;
  }

  // Amounts, and the logarithms the species equations use.
  std::vector<double> lnUsed(nc);
  for (int i = 0; i < nc; ++i) {
    double n = std::exp(lnn[i]);
    if (n >= DBL_MIN) {
      nequil[i] = n;
      lnUsed[i] = std::log(n);
    } else {
      nequil[i] = n > 0 ? n : DBL_TRUE_MIN;
      lnUsed[i] = lnn[i];
    }
  }

  // The residual of gibbsF at the reported point, in its order.
  double ntot = 0;
  for (int i = 0; i < nc; ++i) ntot = ntot + nequil[i];
  const double lnNtot = std::log(ntot);
  const double lnP = std::log(P);
  double sum = 0, scaledSum = 0;
  for (int i = 0; i < nc; ++i) {
    double v = dGf0[i] / Rgas;
    v = v / T;
    v = v + lnUsed[i];
    v = v - lnNtot;
    v = v + lnPhiv[i];
    v = v + lnP;
    for (int k = 0; k < ne; ++k) v = v + aik[i][k] * Lambda[k];
    sum = sum + std::fabs(v);
    scaledSum = scaledSum + std::fabs(v);
  }
  for (int k = 0; k < ne; ++k) {
    double v = -Ac[k];
    for (int j = 0; j < nc; ++j) v = v + aik[j][k] * nequil[j];
    sum = sum + std::fabs(v);
    scaledSum = scaledSum + std::ldexp(std::fabs(v), -d.scaleExp);
  }
  result[nc + ne + 1] = sum / (nc + ne);
  return scaledSum / (nc + ne);
}

// The dual measures in the unit of its element totals: the line search
// takes a rise of its objective within 1e-12 (1 + |objective|) as lost in
// rounding, and the solve stops by the mean absolute residual of gibbsF,
// whose element balances are in gmol. Both suit totals near 1 gmol, and
// the solve is accurate unchanged for totals from 1/16 gmol to 2^30 gmol;
// for those the unit stays 1 gmol (exponent 0) and every result is as it
// would be without a unit. Any other total is brought into [1, 2) by a
// power of two, 2^e gmol, which divides every total exactly, so that the
// mole fractions and multipliers are found as accurately for a feed of
// 1e-12 or 1e12 gmol as for one of 1 gmol. The reported err stays gibbsF's
// measure in gmol: where the totals are so large that their balances
// round above tol, the point is reported as not converged.
int totalsScaleExponent(const Vector& Ac, int ne) {
  double top = 0;
  for (int k = 0; k < ne; ++k) top = std::fmax(top, Ac[k]);
  if (!(top > 0)) return 0;
  // The sum relative to the largest total, which cannot overflow.
  const int topExp = std::ilogb(top);
  double sum = 0;
  for (int k = 0; k < ne; ++k) sum += std::ldexp(Ac[k], -topExp);
  const int e = topExp + std::ilogb(sum);
  return e >= -4 && e < 30 ? 0 : e;
}

// The elements of the feed, in order, whose columns of aik over the given
// species are independent of the columns kept before them. A dependent
// balance holds once the kept ones do (when the totals are consistent), and
// keeping it would leave the dual without a unique maximum; its multiplier
// is reported as 0.
std::vector<int> independentElements(const Matrix& aik, const Vector& Ac, int ne,
                                     const std::vector<int>& species) {
  const size_t ns = species.size();
  std::vector<std::vector<double>> basis;  // orthonormal, over the species
  std::vector<int> kept;
  for (int k = 0; k < ne; ++k) {
    if (!(Ac[k] > 0)) continue;
    std::vector<double> v(ns);
    double size = 0;
    for (size_t j = 0; j < ns; ++j) {
      v[j] = aik[species[j]][k];
      size += v[j] * v[j];
    }
    // Projections off the basis, twice, for a residual exact to rounding.
    for (int pass = 0; pass < 2; ++pass)
      for (const std::vector<double>& q : basis) {
        double dot = 0;
        for (size_t j = 0; j < ns; ++j) dot += q[j] * v[j];
        for (size_t j = 0; j < ns; ++j) v[j] -= dot * q[j];
      }
    double rest = 0;
    for (size_t j = 0; j < ns; ++j) rest += v[j] * v[j];
    if (!(rest > 1e-18 * size)) continue;
    const double scale = 1 / std::sqrt(rest);
    for (double& x : v) x *= scale;
    basis.push_back(std::move(v));
    kept.push_back(k);
  }
  return kept;
}

}  // namespace

// Gibbs-energy minimum of an ideal solution at fixed T and P by Newton's
// method on the concave dual (the element-potential method):
//   n_i = N exp(-g_i + sum_k aik[i][k] pi_k),  g_i = dGf0[i]/(Rgas T) + lnPhiv[i] + ln P,
//   maximize b . pi over sum_i exp(-g_i + a_i . pi) <= 1;  Lambda = -pi,
// where b holds the element totals Ac and N = b . d / (mean atoms per
// molecule) at the optimum. Each evaluation moves pi along d = (1, ..., 1)
// onto the constraint's surface (a one-dimensional convex root), which
// leaves an unconstrained concave objective. Every step is a Newton step of
// it, limited along each principal axis of the curvature; it is halved until
// the objective rises by the Armijo fraction of the predicted rise (or, once
// that rise is lost in rounding, until the element balances improve), and a
// limited step taken whole is doubled while the objective keeps rising. So
// every iteration makes progress, from any start. Everything is in
// logarithms, so trace amounts down to the smallest double are no obstacle.
// Elements with Ac = 0 are taken out with the species holding them, and
// element balances that depend on others are left to follow from them.
// iter counts the Newton steps computed.
RobustOutcome gibbsMinimizeRobust(double T, double P, int nc, int ne, const Vector& dGf0,
                                  const Matrix& aik, const Vector& Ac, const Vector& lnPhiv,
                                  const Vector& LambdaStart, double tol, int maxiter) {
  RobustOutcome out{{}, false};

  // Species terms in the order gibbsF forms them; a zero T or Rgas, or a
  // pressure that is not positive, ends the program as there.
  const double lnP = checkedLog(P);
  std::vector<double> gAll(nc);
  for (int i = 0; i < nc; ++i) {
    double v = checkedDiv(dGf0[i], Rgas);
    v = checkedDiv(v, T);
    v = v + lnPhiv[i];
    gAll[i] = v + lnP;
    if (!std::isfinite(gAll[i])) return out;
  }

  // Structure: the elements in the feed, the species that can form. A
  // negative atom count or element total, an element of the feed that no
  // species can carry, or species without atoms whose amount nothing
  // bounds leave the problem without a minimum: no solve.
  std::vector<bool> absent(nc, false);
  for (int k = 0; k < ne; ++k) {
    if (!(Ac[k] >= 0) || !std::isfinite(Ac[k])) return out;
    for (int i = 0; i < nc; ++i) {
      if (!(aik[i][k] >= 0) || !std::isfinite(aik[i][k])) return out;
      if (Ac[k] == 0 && aik[i][k] > 0) absent[i] = true;
    }
  }
  Dual d;
  for (int i = 0; i < nc; ++i)
    if (!absent[i]) d.species.push_back(i);
  for (int k = 0; k < ne; ++k) {
    bool carried = !(Ac[k] > 0);
    for (int i : d.species) carried = carried || aik[i][k] > 0;
    if (!carried) return out;
  }
  d.elements = independentElements(aik, Ac, ne, d.species);
  d.m = static_cast<int>(d.elements.size());
  d.ns = static_cast<int>(d.species.size());
  if (d.m == 0 || d.ns == 0) return out;
  d.a.resize(static_cast<size_t>(d.ns) * d.m);
  d.c.assign(d.ns, 0.0);
  d.g.resize(d.ns);
  d.b.resize(d.m);
  for (int j = 0; j < d.ns; ++j) {
    const int i = d.species[j];
    d.g[j] = gAll[i];
    for (int k = 0; k < d.m; ++k) {
      d.a[j * d.m + k] = aik[i][d.elements[k]];
      d.c[j] += d.a[j * d.m + k];
    }
  }
  d.scaleExp = totalsScaleExponent(Ac, ne);
  for (int k = 0; k < d.m; ++k) {
    d.b[k] = std::ldexp(Ac[d.elements[k]], -d.scaleExp);
    d.B += d.b[k];
  }
  {
    std::vector<double> z0, c0;
    for (int j = 0; j < d.ns; ++j)
      if (d.c[j] == 0) {
        z0.push_back(-d.g[j]);
        c0.push_back(0.0);
      }
    if (!z0.empty() && !(logSumExp(z0, c0, 0.0, nullptr) < 0)) return out;
  }

  // Start from the multipliers given where they are finite and give the
  // larger objective, else from zero potentials.
  std::vector<double> z(d.ns);
  std::vector<double> pi(d.m, 0.0);
  Eval cur;
  bool have = evaluate(d, pi, cur, z);
  {
    std::vector<double> given(d.m);
    bool finite = LambdaStart.size() >= static_cast<size_t>(ne);
    for (int k = 0; finite && k < d.m; ++k) {
      given[k] = -LambdaStart[d.elements[k]];
      finite = std::isfinite(given[k]);
    }
    Eval warm;
    if (finite && evaluate(d, given, warm, z) && (!have || warm.H >= cur.H)) {
      cur = warm;
      have = true;
    }
  }
  if (!have) return out;
  // Evaluated afresh on the surface, where t is 0: far from it, u = pi + t
  // would carry the rounding of a large t into every species equation.
  {
    Eval centred;
    if (evaluate(d, cur.u, centred, z)) cur = centred;
  }

  Vector best, now;
  double bestErr = NAN, prevErr = INFINITY;
  int iter = 0;
  Eval trial, spare;
  std::vector<double> next(d.m);
  for (;;) {
    const double err = report(d, cur, T, P, nc, ne, dGf0, aik, Ac, lnPhiv, absent, gAll, now);
    if (best.empty() || err < bestErr || (std::isnan(bestErr) && !std::isnan(err))) {
      best = now;
      bestErr = err;
    }
    // Converged once within tol after at least one step, and polished
    // until a step no longer gains a factor of 10.
    if (iter >= 1 && err <= tol && (err <= 1e-4 * tol || !(err < 0.1 * prevErr))) break;
    if (iter >= maxiter) break;

    // Newton step, limited, then the line search.
    ++iter;
    bool limited = false;
    std::vector<double> s = newtonStep(d, cur, limited);
    double predicted = 0;
    for (int k = 0; k < d.m; ++k) predicted += cur.grad[k] * s[k];
    const double noise = 1e-12 * (1 + std::fabs(cur.H));
    bool accepted = false;
    double step = 1;
    for (int h = 0; h <= maxHalvings && !accepted; ++h) {
      if (h > 0) step /= 2;
      for (int k = 0; k < d.m; ++k) next[k] = cur.u[k] + step * s[k];
      if (!evaluate(d, next, trial, z)) continue;
      if (predicted > noise)
        accepted = trial.H >= cur.H + armijo * step * predicted;
      else
        accepted = trial.gradNorm < cur.gradNorm && trial.H >= cur.H - noise;
    }
    // A limited step taken whole may fall short of the maximum along its
    // direction by far (a trace species that must grow by many powers of
    // ten): it is doubled while the objective keeps rising.
    if (accepted && limited && step == 1) {
      for (int h = 0; h < maxDoublings; ++h) {
        for (int k = 0; k < d.m; ++k) next[k] = cur.u[k] + 2 * step * s[k];
        if (!evaluate(d, next, spare, z) || !(spare.H > trial.H)) break;
        std::swap(trial, spare);
        step *= 2;
      }
    }
    if (!accepted) break;
    std::swap(cur, trial);
    prevErr = err;
  }

  best[nc + ne] = iter;
  out.converged = best[nc + ne + 1] <= tol;
  out.result = std::move(best);
  return out;
}
