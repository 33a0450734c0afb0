#include <array>
#include <bit>
#include <cmath>
#include <cstdint>
#include <cstdlib>

#include "driver/driver.h"
#include "elemmkup/elemmkup.h"
#include "equilibrium/equilibrium.h"
#include "math/elementwise.h"
#include "platform/arith.h"
#include "platform/console.h"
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

// Two runs given one results name would interleave their blocks: the file
// stays locked for the whole run, and one locked by another run is refused
// before anything in it is touched.
void lockResultsFile(const std::string& resultsFileName) {
  if (!fileLockExclusive(resultsFileName, false))
    fatalError(formatText("the results file %s is being written by another run", {resultsFileName}));
}

int rowOf(double icomp) { return static_cast<int>(std::trunc(icomp)); }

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

// An element total that is negative or not finite, or a feed without any
// matter, leaves the grid nothing to balance: refused before its first point.
void refuseUnsolvableFeed(const ElementSetup& s) {
  bool anything = false;
  for (int k = 0; k < s.nelem; ++k) {
    if (!(s.Ae[k] >= 0) || !std::isfinite(s.Ae[k]))
      fatalError(formatText("the feed gives element %s a total of %g gmol (Ae[%d]): an element "
                            "total must be finite and not negative",
                            {s.symbol[k], s.Ae[k], k + 1}));
    if (s.Ae[k] != 0) anything = true;
  }
  if (!anything) fatalError("the feed holds nothing: every element total Ae[k] is 0 gmol");
}

const char* modelHeading(int model) {
  return model == 1 ? "Ideal gas assumption-gas phase fugacities of unity\n"
                    : "Ideal gas solution-gas phase fugacity from corresponding states correlation\n";
}

}  // namespace

ElementSetup formElements(const DataFileValues& values) {
  ElementSetup s;
  const int nc = values.nc;

  // Elements present, flagged by element number.
  std::array<int, elementCountInTable + 1> elementPresent{};
  for (int i = 0; i < nc; ++i) {
    const MakeupRow& row = makeupRow(rowOf(values.icomp[i]));
    for (int j = 0; j < row.elementCount; ++j) elementPresent[row.atomCounts[j].elementNo] = 1;
  }
  for (int e = 1; e <= elementCountInTable; ++e) {
    if (elementPresent[e] != 1) continue;
    s.elementNo.push_back(e);
    s.symbol.push_back(elementRow(e).symbol);
  }
  s.nelem = static_cast<int>(s.elementNo.size());

  // aik[i][k]: atoms of element k in one molecule of component i.
  s.aik.assign(static_cast<size_t>(nc), Vector(static_cast<size_t>(s.nelem), 0.0));
  for (int i = 0; i < nc; ++i) {
    const MakeupRow& row = makeupRow(rowOf(values.icomp[i]));
    for (int j = 0; j < row.elementCount; ++j)
      for (int k = 0; k < s.nelem; ++k)
        if (s.elementNo[k] == row.atomCounts[j].elementNo) s.aik[i][k] = row.atomCounts[j].count;
  }

  // One component, or components of one make-up (isomers), give a single
  // independent element balance.
  s.compositionsDiffer = 0;
  for (int i = 1; i < nc; ++i)
    for (int k = 0; k < s.nelem; ++k)
      if (s.aik[i][k] != s.aik[0][k]) s.compositionsDiffer = 1;

  s.Ae.assign(static_cast<size_t>(s.nelem), 0.0);
  for (int k = 0; k < s.nelem; ++k) {
    double sum = 0.0;
    for (int i = 0; i < nc; ++i) sum = sum + values.feed[i] * s.aik[i][k];
    s.Ae[k] = sum;
  }

  // The solver gets the independent balances when the make-ups differ,
  // else only the first (the lowest-numbered element), whose multiplier is
  // then reported against every element.
  if (s.compositionsDiffer == 1) {
    std::vector<int> kept = independentColumns(s.aik, s.nelem);
    s.ne = static_cast<int>(kept.size());
    s.solverAik.assign(static_cast<size_t>(nc), Vector(kept.size(), 0.0));
    s.solverAe.assign(kept.size(), 0.0);
    s.lambdaFrom.assign(static_cast<size_t>(s.nelem), -1);
    for (size_t j = 0; j < kept.size(); ++j) {
      for (int i = 0; i < nc; ++i) s.solverAik[i][j] = s.aik[i][kept[j]];
      s.solverAe[j] = s.Ae[kept[j]];
      s.lambdaFrom[kept[j]] = static_cast<int>(j);
    }
  } else {
    s.ne = 1;
    s.solverAik = s.aik;
    s.solverAe = s.Ae;
    s.lambdaFrom.assign(static_cast<size_t>(s.nelem), 0);
  }
  return s;
}

void writeElementsAndProperties(int resultsFileNo, const DataFileValues& values,
                                const ElementSetup& s) {
  const int nc = values.nc;
  std::string out;
  out.reserve(512 + static_cast<size_t>(s.nelem) * 64 +
              static_cast<size_t>(nc) * (160 + static_cast<size_t>(s.nelem) * 8));

  // C. Elements present.
  for (int k = 0; k < s.nelem; ++k) {
    appendFormat(out, "elem[%d]=%d, ", {k + 1, s.elementNo[k]});
    appendFormat(out, "element=%s\n", {s.symbol[k]});
  }

  // D. Element matrix; each line ends with a blank before its line end.
  for (int i = 0; i < nc; ++i) {
    appendFormat(out, "aik[%d][k]= ", {i + 1});
    for (int k = 0; k < s.nelem; ++k) appendFormat(out, "%g ", {s.aik[i][k]});
    out += "\n";
  }

  // E. Element totals of the feed.
  out += "Element No., Element identifier, Amount of element in feed-gmol\n";
  for (int k = 0; k < s.nelem; ++k)
    appendFormat(out, "%d, %s, Ae[%d]=%g\n", {s.elementNo[k], s.symbol[k], k + 1, s.Ae[k]});

  // F. Property listing.
  out += "Data from Properties of Gases and Liquids, 4th ed. Appendix A\n";
  out += "i, icomp, mol formula, Tc-K, Pc-bar, accentric factor, dHf298-J/gmol, dGf298-J/gmol\n";
  for (int i = 0; i < nc; ++i) {
    const PropertyRow& row = propertyRow(rowOf(values.icomp[i]));
    const CriticalProps& c = row.criticalProps;
    appendFormat(out, "%d, %d, %s, %g, %g, %g, %g, %g\n",
                 {i + 1, values.icomp[i], c.MolFormula, c.Tc, c.Pc, c.Omega, row.idealGasProps.DELHF,
                  row.idealGasProps.DELGF});
  }

  // G. Heat-capacity listing.
  out += "Ideal gas Cp=CpA+CpB*T+CpC*T^2+CpD*T^3, J/gmol-K\n";
  out += "i, icomp, CpA, CpB, CpC, CpD\n";
  for (int i = 0; i < nc; ++i) {
    const IdealGasProps& g = propertyRow(rowOf(values.icomp[i])).idealGasProps;
    appendFormat(out, "%d, %d, ", {i + 1, values.icomp[i]});
    appendFormat(out, "%g, ", {g.CPVAP_A});
    appendFormat(out, "%g, ", {g.CPVAP_B});
    appendFormat(out, "%g, ", {g.CPVAP_C});
    appendFormat(out, "%g\n", {g.CPVAP_D});
  }
  fileWrite(resultsFileNo, out);
}

void appendToFile(const std::string& fileName, std::string_view text) {
  int fileNo = fileOpen(fileName, FileMode::append);
  fileWrite(fileNo, text);
  fileClose(fileNo);
}

BlockPieces blockPiecesFor(const std::vector<const char*>& molformula, const ElementSetup& s) {
  BlockPieces pieces;
  for (size_t i = 0; i < molformula.size(); ++i)
    pieces.speciesStart.push_back(formatText("%d, %s, ", {static_cast<int>(i) + 1, molformula[i]}));
  for (int k = 0; k < s.nelem; ++k)
    pieces.elementStart.push_back(formatText("%d, %s, %g, ", {k + 1, s.symbol[k], s.Ae[k]}));
  return pieces;
}

// The lines of the block, piece by piece:
//   "T=%g K, %g C, P=%g bar, %g atm\n"       T, T - 273.15, P, Patm
//   "iter=%d, L1norm(f)=%g\n"                iter, err
//   "i, molformula, dGf0[i], Phiv[i], nequil[i], y[i]\n"
//   "%d, %s, %g, %g, %g, %g\n" per species   i, molformula, dGf0, Phiv, nequil, y
//   "k, element[k], Ac[k], Lambda[k]/RT\n"
//   "%d, %s, %g, %g\n" per element           k, symbol, Ae, Lambda
//   "\n"
// with Phiv = elementwiseExp(lnPhiv).
void appendPointBlock(std::string& out, const PointValues& p, BlockPieces& pieces) {
  const double T = p.T;
  if (!pieces.havePressure || !sameBits(pieces.P, p.P) || !sameBits(pieces.Patm, p.Patm)) {
    pieces.pressureEnd.clear();
    appendFormat(pieces.pressureEnd, "P=%g bar, %g atm\n", {p.P, p.Patm});
    pieces.havePressure = true;
    pieces.P = p.P;
    pieces.Patm = p.Patm;
  }
  out += "T=";
  appendG(out, T);
  out += " K, ";
  appendG(out, T - 273.15);
  out += " C, ";
  out += pieces.pressureEnd;
  appendFormat(out, "iter=%d, L1norm(f)=%g\n", {p.iter, p.err});
  out += "i, molformula, dGf0[i], Phiv[i], nequil[i], y[i]\n";
  for (size_t i = 0; i < pieces.speciesStart.size(); ++i) {
    out += pieces.speciesStart[i];
    appendG(out, p.dGf0[i]);
    out += ", ";
    appendG(out, elementwiseExp(p.lnPhiv[i]));
    out += ", ";
    appendG(out, p.nequil[i]);
    out += ", ";
    appendG(out, p.y[i]);
    out += "\n";
  }
  out += "k, element[k], Ac[k], Lambda[k]/RT\n";
  for (size_t k = 0; k < pieces.elementStart.size(); ++k) {
    out += pieces.elementStart[k];
    appendG(out, p.Lambda[k]);
    out += "\n";
  }
  out += "\n";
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
        // A point the solve did not bring within tol ends the run; its block
        // is not written, the blocks before it stay.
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

namespace {

// Creating the results file empties it: when it is the data file (the same
// name, another path to it, a link), the data would be lost before it is
// read. A data file that failed to open ends the run at its first read.
void refuseResultsFileThatIsDataFile(int dataFileNo, const std::string& resultsFileName) {
  if (dataFileNo < 0 || !isSameFile(dataFileNo, resultsFileName)) return;
  fatalError(formatText("the results file %s is the data file %s: choose another name",
                        {resultsFileName, fileNameOf(dataFileNo)}));
}

}  // namespace

void runCalculation(int dataFileNo, const std::string& resultsFileName) {
  refuseResultsFileThatIsDataFile(dataFileNo, resultsFileName);
  lockResultsFile(resultsFileName);
  // The results file is created empty, then gets the header in an opening
  // of its own.
  fileClose(fileOpen(resultsFileName, FileMode::write));
  writeReportHeader(1, resultsFileName);
  int resultsFileNo = fileOpen(resultsFileName, FileMode::append);
  DataFileValues values = readDataFile(dataFileNo, resultsFileNo);

  // 5 to 11. Elements, element matrix, listings; the data file stays open.
  ElementSetup setup = formElements(values);
  writeElementsAndProperties(resultsFileNo, values, setup);
  fileClose(resultsFileNo);
  refuseUnsolvableFeed(setup);

  // 12. Both fugacity models over the grid.
  runGrid(values, setup, resultsFileName);
}

void runMainProgram() {
  // 1. The start lines vanish at once.
  consoleWrite("Ideal gas solution equilibrium calculation\n");
  consoleWrite("Also modification for solid-gas equilibrium computation\n");
  consoleWrite("equilibrium module, 2005, Tavu Project\n");
  consoleClear();

  // 2 and 3. The header stays on the console above the dialogue.
  writeReportHeader(0, "junk");

  // 4. The dialogue. Neither open is tested: a failed one ends the program
  // at its first use with "bad file number (-1)".
  std::string dataFileName = promptForLine("Data file for Tavu gas phase equilibrium calc\n");
  int dataFileNo = fileOpen(dataFileName, FileMode::read);
  std::string resultsFileName = promptForLine("File to store results?\n");
  consoleHideTypedKeys();
  runCalculation(dataFileNo, resultsFileName);

  // 13.
  consoleWrite("Tavu gas phase equilibrium calculation finished\n");
  std::exit(0);
}
