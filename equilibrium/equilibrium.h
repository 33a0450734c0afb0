// Gibbs energy of formation at temperature, fugacity coefficients and the
// Gibbs-energy-minimization solver.
#pragma once

#include "matoper/matoper.h"

// Gas constant of the equilibrium equations, J/(mol K); set to 8.314462 by
// the demonstration stage before the first solve.
extern double Rgas;

// Gibbs energy of formation of propertyTable compound icomp (truncated toward
// zero) at TK kelvin, J/mol.
double dGf0atTK(double icomp, double TK);

// Corresponding-states second-virial fugacity coefficient of one species:
// T in K, P in the unit of Pc, Tc in K.
struct LnPhivResult {
  double Tr, Pr, B0, B1, lnPhiv;
};
LnPhivResult lnPhivAtTP(double T, double P, double Tc, double Pc, double Omega);

// Residual column (nc + ne rows of one value): species equations, then element
// balances. T in K, P in atm, dGf0 in J/gmol.
Matrix gibbsF(double T, double P, int nc, int ne, const Vector& dGf0, const Matrix& aik,
              const Vector& Ac, const Vector& Lambda, const Vector& nequil, const Vector& lnPhiv);

// Forward-difference Jacobian of gibbsF, (nc + ne) square.
Matrix gibbsNumJacobian(double T, double P, int nc, int ne, const Vector& dGf0, const Matrix& aik,
                        const Vector& Ac, const Vector& Lambda, const Vector& nequil,
                        const Vector& lnPhiv);

// Damped Newton solve of the equations of gibbsF (units as there), up to
// maxiter iterations or a mean absolute residual err <= tol; returns nequil
// (nc), Lambda (ne), iter, err. equilibrium/solver.cpp states the method.
Vector gibbsMinimize(double T, double P, int nc, int ne, const Vector& dGf0, const Matrix& aik,
                     const Vector& Ac, const Vector& nequil, const Vector& lnPhiv, double tol,
                     int maxiter);

// gibbsMinimize for a caller with a fallback: the same iteration, bit for bit,
// but where an amount that is not positive reaches the logarithm inside the
// iterations (a trial amount, or an amount restored in the Jacobian), or the
// elimination meets an exact zero pivot (after its notice), it stops and
// returns the current point with stopped set instead of ending the program.
// A bad start (T = 0, P <= 0, a starting amount <= 0) still ends it.
struct MinimizeOutcome {
  Vector result;  // as gibbsMinimize: nequil, Lambda, iter, err
  bool stopped;
};
MinimizeOutcome gibbsMinimizeGuarded(double T, double P, int nc, int ne, const Vector& dGf0,
                                     const Matrix& aik, const Vector& Ac, const Vector& nequil,
                                     const Vector& lnPhiv, double tol, int maxiter);

// Gibbs-energy minimum of the ideal solution at T (K) and P (atm), each
// lnPhiv held fixed, by Newton's method on the concave element-potential
// dual with a line search; for points where the damped Newton iteration
// does not converge. The element balances are the first ne columns of aik
// and values of Ac; LambdaStart (ne multipliers) is the starting guess,
// used where finite and better than zero. result is laid out as
// gibbsMinimize's (iter counts this solve's Newton steps; err is gibbsF's
// mean absolute residual at the point reported, with the solve's own
// logarithm for an amount below the normal range of doubles) and is empty
// when there is no minimum to find (a Gibbs energy or lnPhiv that is not
// finite, a negative atom count or element total, nothing in the feed, an
// element of the feed that no species can carry, species without atoms
// that nothing bounds). The solve works in amounts scaled by a power of
// two near the total of the element amounts, so that the mole fractions
// and multipliers it finds do not depend on the feed's scale; err and
// converged (err <= tol) are in gmol, so feeds whose balances round above
// tol are not converged.
struct RobustOutcome {
  Vector result;
  bool converged;
};
RobustOutcome gibbsMinimizeRobust(double T, double P, int nc, int ne, const Vector& dGf0,
                                  const Matrix& aik, const Vector& Ac, const Vector& lnPhiv,
                                  const Vector& LambdaStart, double tol, int maxiter);

// One point of the main calculation's grid: same arguments and result as
// gibbsMinimize, from the guarded damped iteration or, where that fails, the
// robust solve (equilibrium/grid_point.cpp states when).
Vector solveGridPoint(double T, double P, int nc, int ne, const Vector& dGf0, const Matrix& aik,
                      const Vector& Ac, const Vector& nequil, const Vector& lnPhiv, double tol,
                      int maxiter);
