#include "equilibrium/equilibrium.h"

namespace {

// Newton steps the robust solve may take; it needs a few dozen at most on
// the problems that reach it.
constexpr int robustMaxiter = 200;

}  // namespace

// The damped Newton iteration first, exactly as gibbsMinimize runs it; its
// result stands wherever it converged. Where it ends above tol, with a NaN
// error, or stopped where it would have taken the logarithm of an amount
// that is not positive or divided by a zero pivot, the same problem is
// solved by gibbsMinimizeRobust from the multipliers reached, and its point
// is reported with the iterations of both solves.
Vector solveGridPoint(double T, double P, int nc, int ne, const Vector& dGf0, const Matrix& aik,
                      const Vector& Ac, const Vector& nequil, const Vector& lnPhiv, double tol,
                      int maxiter) {
  MinimizeOutcome prescribed =
      gibbsMinimizeGuarded(T, P, nc, ne, dGf0, aik, Ac, nequil, lnPhiv, tol, maxiter);
  const double err = prescribed.result[nc + ne + 1];
  if (!prescribed.stopped && err <= tol) return prescribed.result;

  const Vector LambdaReached(prescribed.result.begin() + nc, prescribed.result.begin() + nc + ne);
  RobustOutcome robust =
      gibbsMinimizeRobust(T, P, nc, ne, dGf0, aik, Ac, lnPhiv, LambdaReached, tol, robustMaxiter);
  if (robust.result.empty()) return prescribed.result;
  robust.result[nc + ne] = robust.result[nc + ne] + prescribed.result[nc + ne];
  return robust.result;
}
