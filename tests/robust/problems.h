// Equilibrium problems of the main calculation built from the real tables,
// and the checks made on a solve's result.
#pragma once

#include <string>
#include <vector>

#include "equilibrium/equilibrium.h"

// One grid point as the main calculation hands it to the solver: the
// elements present in element-number order, aik from the make-up rows, Ae
// from the feed, dGf0 at T and lnPhiv of the model (0, or the
// corresponding-states value at T and P in bar). T in K, P in atm.
struct GridProblem {
  double T = 0, P = 0;
  int nc = 0, ne = 0;
  Vector dGf0;
  Matrix aik;
  Vector Ae, lnPhiv;
};

enum class Model { idealGas, correspondingStates };

GridProblem tableProblem(const std::vector<int>& icomp, const Vector& feed, double T, double Pbar,
                         Model model = Model::idealGas);

// The result of the main calculation's solve at the point: solveGridPoint
// from 0.01 gmol of every species, tol 1e-08, 1000 iterations; and the same
// through gibbsMinimize alone.
Vector solvePoint(const GridProblem& p);
Vector solvePrescribed(const GridProblem& p);

// Pieces of a result list: nequil (nc), Lambda (ne), iter, err.
Vector amounts(const GridProblem& p, const Vector& result);
Vector multipliers(const GridProblem& p, const Vector& result);
double iterOf(const GridProblem& p, const Vector& result);
double errOf(const GridProblem& p, const Vector& result);
Vector moleFractions(const GridProblem& p, const Vector& result);

// gibbsF's mean absolute residual at the result's amounts and multipliers.
double residualAt(const GridProblem& p, const Vector& result);

// The largest |sum_i aik[i][k] n[i] - Ae[k]| over the ne balances, relative
// to max(1, Ae[k]).
double worstBalance(const GridProblem& p, const Vector& result);

// The three cases of the main calculation where the damped Newton iteration
// ends without converging.
extern const std::vector<int> methaneSteam;  // 116 77 97 99 75
extern const Vector methaneSteamFeed;        // 2 3 0 0 0
extern const std::vector<int> eighteenSpecies;
extern const Vector eighteenSpeciesFeed;
extern const std::vector<int> air;  // N2 O2 NO NO2 N2O
extern const Vector airFeed;        // 0.79 0.21 0 0 0

// A point of a grid, for messages.
std::string where(const GridProblem& p);
