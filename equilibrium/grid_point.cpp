// solveGridPoint: how one point of the main calculation's grid is solved,
// from the damped Newton iteration to the robust finish.

#include "equilibrium/equilibrium.h"

namespace {

// Newton steps the robust solve may take; it needs a few dozen at most on
// the problems that reach it.
constexpr int robustMaxiter = 200;

}  // namespace

// How a point of the grid is solved; the program's policy for a point is
// decided here. First the damped Newton iteration, exactly as gibbsMinimize
// runs it, whose result stands bit for bit wherever it converges (err <= tol).
// It runs guarded: where gibbsMinimize would end the program inside its
// iterations (the logarithm of an amount that is not positive, a zero pivot),
// it stops there instead. Where it stopped, or ended above tol or with a NaN
// error, the same problem is solved by gibbsMinimizeRobust from the
// multipliers reached, and its point is reported with the iterations of both
// solves; where the robust solve finds no minimum to look for, the damped
// iteration's result is returned. A result still not within tol is the
// caller's to refuse: the main calculation ends the run at that point.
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
