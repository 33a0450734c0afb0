// The pressure x temperature grid of both fugacity models: one solve and one
// block per point, each block appended to the results file as it is made.

#include <cmath>

#include "driver/driver.h"
#include "equilibrium/equilibrium.h"
#include "platform/arith.h"
#include "platform/fatal.h"
#include "platform/format.h"
#include "platform/textfile.h"
#include "propdata/propdata.h"

namespace {

constexpr double tol = 1e-08;
constexpr int maxiter = 1000;
// Every species starts every solve at this amount, gmol; the feed enters
// only through the element totals Ae.
constexpr double minStartAmount = 0.01;

const char* modelName(int model) {
  return model == 1 ? "ideal gas" : "corresponding states";
}

// Why a grid point has no equilibrium to report: the point, the model and
// the error measure of the solve, which is above tol or not a number.
std::string noEquilibriumMessage(int model, double T, double P, double err) {
  std::string message = formatText("no equilibrium found at T=%g K, P=%g bar in the %s model: ",
                                   {T, P, modelName(model)});
  message += std::isnan(err) ? formatText("L1norm(f)=%g is not a number", {err})
                             : formatText("L1norm(f)=%g is above %g", {err, tol});
  if (!std::isfinite(P)) message += " (the pressure of the point is not a finite number)";
  if (!std::isfinite(T)) message += " (the temperature of the point is not a finite number)";
  return message;
}

const char* modelHeading(int model) {
  return model == 1 ? "Ideal gas assumption-gas phase fugacities of unity\n"
                    : "Ideal gas solution-gas phase fugacity from corresponding states correlation\n";
}

}  // namespace

void appendToFile(const std::string& fileName, std::string_view text) {
  int fileNo = fileOpen(fileName, FileMode::append);
  fileWrite(fileNo, text);
  fileClose(fileNo);
}

void runGrid(const DataFileValues& values, const ElementSetup& s,
             const std::string& resultsFileName) {
  const int nc = values.nc;
  const size_t n = static_cast<size_t>(nc);

  // The components' property copies and the per-point lists, made once.
  std::vector<const char*> molformula(n);
  Vector Tc(n), Pc(n), Omega(n);
  for (size_t i = 0; i < n; ++i) {
    const CriticalProps& c = propertyRow(rowOf(values.icomp[i])).criticalProps;
    molformula[i] = c.MolFormula;
    Tc[i] = c.Tc;
    Pc[i] = c.Pc;
    Omega[i] = c.Omega;
  }
  PointValues p;
  p.dGf0.resize(n);
  p.lnPhiv.resize(n);
  p.nequil.resize(n);
  p.y.resize(n);
  p.Lambda.resize(static_cast<size_t>(s.nelem));

  BlockPieces pieces = blockPiecesFor(molformula, s);
  std::string block;
  block.reserve(256 + n * 128 + static_cast<size_t>(s.nelem) * 64);

  for (int model = 1; model <= 2; ++model) {
    block.clear();
    block += "\n\n";
    block += "******************************************************\n";
    block += modelHeading(model);
    appendToFile(resultsFileName, block);

    // Counters as reals: the counts are truncated reals of any size.
    for (double iP = 1; iP <= values.nP; iP += 1) {
      p.P = values.Pinit + (iP - 1) * values.Pinc;  // bar
      p.Patm = p.P / 1.01325;
      for (double iT = 1; iT <= values.nT; iT += 1) {
        const double T = values.Tinit + (iT - 1) * values.Tinc;  // K
        p.T = T;

        for (size_t i = 0; i < n; ++i) {
          p.nequil[i] = minStartAmount;
          p.lnPhiv[i] = model == 1 ? 0.0 : lnPhivAtTP(T, p.P, Tc[i], Pc[i], Omega[i]).lnPhiv;
          p.dGf0[i] = dGf0atTK(values.icomp[i], T);
        }

        Vector result = solveGridPoint(T, p.Patm, nc, s.ne, p.dGf0, s.solverAik, s.solverAe,
                                       p.nequil, p.lnPhiv, tol, maxiter);
        // A point that even the robust finish did not bring within tol ends
        // the run; its block is not written, the blocks before it stay.
        const double err = result[n + static_cast<size_t>(s.ne) + 1];
        if (!(err <= tol)) fatalError(noEquilibriumMessage(model, T, p.P, err));

        double total = 0.0;
        for (size_t i = 0; i < n; ++i) {
          p.nequil[i] = result[i];
          total = total + p.nequil[i];
        }
        for (size_t i = 0; i < n; ++i) p.y[i] = checkedDiv(p.nequil[i], total);
        p.iter = std::trunc(result[n + static_cast<size_t>(s.ne)]);
        p.err = err;
        for (int k = 0; k < s.nelem; ++k)
          p.Lambda[k] =
              s.lambdaFrom[k] < 0 ? 0.0 : result[n + static_cast<size_t>(s.lambdaFrom[k])];

        block.clear();
        appendPointBlock(block, p, pieces);
        appendToFile(resultsFileName, block);
      }
    }
  }
}
