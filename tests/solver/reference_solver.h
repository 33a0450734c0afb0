// A straightforward transcription of the residual, the forward-difference
// Jacobian, the elimination and the damped Newton iteration, kept beside the
// tests as the yardstick for the solver's allocation-free internals. It
// allocates freely and does every step the long way.
#pragma once

#include <vector>

#include "matoper/matoper.h"

namespace reference {

Matrix gibbsF(double T, double P, int nc, int ne, const Vector& dGf0, const Matrix& aik,
              const Vector& Ac, const Vector& Lambda, const Vector& nequil, const Vector& lnPhiv);

Matrix gibbsNumJacobian(double T, double P, int nc, int ne, const Vector& dGf0, const Matrix& aik,
                        const Vector& Ac, Vector Lambda, Vector nequil, const Vector& lnPhiv);

// gibbsMinimize; attempts, when given, receives the number of step-search
// attempts of every iteration.
Vector gibbsMinimize(double T, double P, int nc, int ne, const Vector& dGf0, const Matrix& aik,
                     const Vector& Ac, const Vector& nequil, const Vector& lnPhiv, double tol,
                     int maxiter, std::vector<int>* attempts = nullptr);

}  // namespace reference
