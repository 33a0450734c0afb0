/*
 * Turns species numbers, a feed, a temperature and a pressure into solver input, runs either
 * solver on it, and takes the flat result apart. The solver's list holds nc amounts, ne
 * multipliers, the iteration count and the error, in that order, so every accessor needs the same
 * problem that produced the result.
 */
#include "problems.h"

#include <cmath>

#include "driver/driver.h"
#include "platform/format.h"
#include "propdata/propdata.h"

// Position ties a species to its feed, aik row and result entry, and tests index by it, so
// reordering breaks them.
const std::vector<int> methaneSteam = {116, 77, 97, 99, 75};
const Vector methaneSteamFeed = {2, 3, 0, 0, 0};
const std::vector<int> eighteenSpecies = {116, 168, 155, 140, 206, 194, 258, 259, 236,
                                          75,  77,  97,  99,  117, 56,  80,  109, 170};
const Vector eighteenSpeciesFeed = {1, 0.5, 0, 0, 0.2, 0, 0, 0, 0, 0, 2, 0, 0, 0, 0.5, 0, 0, 0};
const std::vector<int> air = {56, 59, 54, 55, 57};
const Vector airFeed = {0.79, 0.21, 0, 0, 0};

GridProblem tableProblem(const std::vector<int>& icomp, const Vector& feed, double T, double Pbar,
                         Model model) {
  GridProblem p;
  p.T = T;
  // 10 bar becomes 9.86923 atm; lnPhivAtTP below still takes bar.
  p.P = Pbar / 1.01325;
  p.nc = static_cast<int>(icomp.size());
  // The elements present, aik and Ae as the main calculation forms them,
  // every balance kept (no reduction of dependent ones, no single balance
  // for isomers).
  DataFileValues values;
  values.nc = p.nc;
  values.icomp.assign(icomp.begin(), icomp.end());
  values.feed = feed;
  ElementSetup setup = formElements(values);
  p.ne = setup.nelem;
  p.aik = setup.aik;
  p.Ae = setup.Ae;
  for (int i = 0; i < p.nc; ++i) {
    p.dGf0.push_back(dGf0atTK(icomp[i], T));
    const CriticalProps& c = propertyRow(icomp[i]).criticalProps;
    p.lnPhiv.push_back(model == Model::idealGas ? 0.0
                                                : lnPhivAtTP(T, Pbar, c.Tc, c.Pc, c.Omega).lnPhiv);
  }
  return p;
}

Vector solvePoint(const GridProblem& p) {
  return solveGridPoint(p.T, p.P, p.nc, p.ne, p.dGf0, p.aik, p.Ae, Vector(p.nc, 0.01), p.lnPhiv,
                        1e-08, 1000);
}

// Start, tolerance and limit must match solvePoint, since a test compares both results bit for
// bit.
Vector solvePrescribed(const GridProblem& p) {
  return gibbsMinimize(p.T, p.P, p.nc, p.ne, p.dGf0, p.aik, p.Ae, Vector(p.nc, 0.01), p.lnPhiv,
                       1e-08, 1000);
}

Vector amounts(const GridProblem& p, const Vector& result) {
  return Vector(result.begin(), result.begin() + p.nc);
}

Vector multipliers(const GridProblem& p, const Vector& result) {
  return Vector(result.begin() + p.nc, result.begin() + p.nc + p.ne);
}

// With nc = 5 and ne = 3, iter is at index 8 and err at 9.
double iterOf(const GridProblem& p, const Vector& result) { return result[p.nc + p.ne]; }
double errOf(const GridProblem& p, const Vector& result) { return result[p.nc + p.ne + 1]; }

Vector moleFractions(const GridProblem& p, const Vector& result) {
  double total = 0;
  for (int i = 0; i < p.nc; ++i) total = total + result[i];
  Vector y(p.nc);
  for (int i = 0; i < p.nc; ++i) y[i] = result[i] / total;
  return y;
}

// Tests compare this with errOf for exact equality, so the summing order and the single division
// matter.
double residualAt(const GridProblem& p, const Vector& result) {
  Matrix f = gibbsF(p.T, p.P, p.nc, p.ne, p.dGf0, p.aik, p.Ae, multipliers(p, result),
                    amounts(p, result), p.lnPhiv);
  double sum = 0;
  for (const Vector& row : f) sum = sum + std::fabs(row[0]);
  return sum / (p.nc + p.ne);
}

double worstBalance(const GridProblem& p, const Vector& result) {
  double worst = 0;
  for (int k = 0; k < p.ne; ++k) {
    double v = -p.Ae[k];
    for (int i = 0; i < p.nc; ++i) v += p.aik[i][k] * result[i];
    // The floor of 1 avoids dividing by a zero total, as for an element absent from the feed.
    worst = std::fmax(worst, std::fabs(v) / std::fmax(1.0, p.Ae[k]));
  }
  return worst;
}

std::string where(const GridProblem& p) {
  // The label counts from 1, the index from 0; a value of 0 marks the ideal gas.
  return formatText("T=%g K, P=%g atm, lnPhiv[1]=%g", {p.T, p.P, p.lnPhiv[0]});
}
