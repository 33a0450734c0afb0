// The demonstration: 2 gmol of CH4 and 3 gmol of H2O at 1 atm reacting to
// CH4, H2O, CO, CO2 and H2; first with the textbook's own data at 1000 K,
// then with propertyTable data at 1000 K, a 298.15 K listing and a sweep
// from 500 K to 1000 K. Everything goes to "TavuRxnEq.txt"; nothing to the
// console.
//
// Species are in the order CH4, H2O, CO, CO2, H2 and elements in the order
// C, O, H; species i (1 to 5) and element k (1 to 3) sit at [i - 1], [k - 1].

#include <array>
#include <string>

#include "demo/demo.h"
#include "demo/demonstration.h"
#include "equilibrium/equilibrium.h"
#include "platform/arith.h"
#include "platform/format.h"
#include "platform/textfile.h"
#include "propdata/propdata.h"

namespace {

constexpr int nc = 5;
constexpr int ne = 3;
constexpr const char* demoFileName = "TavuRxnEq.txt";

// A Gibbs energy in cal/gmol divided by this gives J/gmol.
constexpr double calPerJoule = 0.239006;

// 1 atm in bar (750/760 times the pressure 1), the pressure handed to the
// correlation with the appendix critical pressures, which are in bar.
constexpr double appendixP = 0.9868421052631579;

// The file number of "TavuRxnEq.txt" from its latest opening; the first
// stage leaves it open and the second goes on writing with it.
int demoFileNo = -1;

// How a block meets the file: after an opening that empties it, after an
// opening for appending, or in the opening that is still in use; and whether
// the file is closed after the block or left open for the next one.
enum class Opening { emptying, appending, stillOpen };
enum class Closing { close, leaveOpen };

// State of the demonstration, shared by its two stages.
double TK = 0.0;
std::array<const char*, nc> speciesFormula{};
Vector Tcrit(nc), Pcrit(nc), accfact(nc), dGf(nc);
Matrix aik(nc, Vector(ne));
Vector feed(nc), Ac(ne);
Vector nequil(nc);
// The correlation's results per species. Its intermediate terms B0 and B1
// are held as lists beside Tr, Pr and lnPhiv, so that the state keeps every
// result of the correlation, though no line of the file prints them.
Vector Tr(nc), Pr(nc), B0(nc), B1(nc), lnPhiv(nc);
Vector Lambda(ne), y(nc);
int iterations = 0;
double err = 0.0;
int maxiter = 0;
double tol = 0.0;
std::array<int, nc> icomp{};

// The correlation for species i (0-based) at TK and pressure P; keeps its
// intermediate terms beside lnPhiv.
void evaluateFugacity(int i, double P) {
  LnPhivResult r = lnPhivAtTP(TK, P, Tcrit[i], Pcrit[i], accfact[i]);
  Tr[i] = r.Tr;
  Pr[i] = r.Pr;
  B0[i] = r.B0;
  B1[i] = r.B1;
  lnPhiv[i] = r.lnPhiv;
}

// One solve at TK and 1 atm from the current nequil with the given lnPhiv
// list; its result is taken apart into nequil, Lambda, iterations, err and
// the mole fractions y.
void solve(const Vector& L) {
  Vector r = gibbsMinimize(TK, 1, nc, ne, dGf, aik, Ac, nequil, L, tol, maxiter);
  for (int i = 0; i < nc; ++i) nequil[i] = r[i];
  for (int k = 0; k < ne; ++k) Lambda[k] = r[nc + k];
  iterations = static_cast<int>(r[nc + ne]);
  err = r[nc + ne + 1];
  double S = 0.0;
  for (int i = 0; i < nc; ++i) S = S + nequil[i];
  for (int i = 0; i < nc; ++i) y[i] = checkedDiv(nequil[i], S);
}

// The line kinds of the file, one line per species or element.
void appendPropertyLines(std::string& out) {
  for (int i = 0; i < nc; ++i)
    appendFormat(out, "%s, dGf=%g, Tcrit=%g, Pcrit=%g, accfact=%g\n",
                 {speciesFormula[i], dGf[i], Tcrit[i], Pcrit[i], accfact[i]});
}

void appendReducedLines(std::string& out) {
  for (int i = 0; i < nc; ++i)
    appendFormat(out, "%d, %s, dGf0=%g J/gmol, Tr=%g, Pr=%g, lnPhiv=%g\n",
                 {i + 1, speciesFormula[i], dGf[i], Tr[i], Pr[i], lnPhiv[i]});
}

void appendFractionLines(std::string& out) {
  for (int i = 0; i < nc; ++i)
    appendFormat(out, "%s, dGf=%g, y[%d]=%g\n", {speciesFormula[i], dGf[i], i + 1, y[i]});
}

void appendFugacityLines(std::string& out) {
  for (int i = 0; i < nc; ++i)
    appendFormat(out, "%s, dGf=%g, lnPhiv=%g, y[%d]=%g\n",
                 {speciesFormula[i], dGf[i], lnPhiv[i], i + 1, y[i]});
}

void appendMultiplierLines(std::string& out) {
  for (int k = 0; k < ne; ++k) appendFormat(out, "Lambda/RT[%d]=%g\n", {k + 1, Lambda[k]});
}

void appendGibbsLines(std::string& out) {
  for (int i = 0; i < nc; ++i) appendFormat(out, "%s, dGf=%g\n", {speciesFormula[i], dGf[i]});
}

// Writes one block of text to "TavuRxnEq.txt", opening the file before it
// and closing it after it as the block requires. A block is on disk once the
// file is closed after it, so a run that stops later keeps it.
void writeBlock(Opening opening, const std::string& text, Closing closing = Closing::close) {
  if (opening == Opening::emptying) demoFileNo = fileOpen(demoFileName, FileMode::write);
  if (opening == Opening::appending) demoFileNo = fileOpen(demoFileName, FileMode::append);
  fileWrite(demoFileNo, text);
  if (closing == Closing::close) fileClose(demoFileNo);
}

}  // namespace

void startDemonstration() {
  // Textbook data set at 1000 K; its Gibbs energies of formation (cal/gmol)
  // stand for the values at 1000 K. Pcrit in atm.
  TK = 1000;
  speciesFormula = {"CH4", "H2O", "CO", "CO2", "H2"};
  Tcrit = {190.6, 647.1, 132.9, 304.2, 33.2};
  Pcrit = {45.4, 217.6, 34.5, 72.8, 12.8};
  accfact = {0.007, 0.348, 0.041, 0.225, 0.0};
  dGf = {4610.0 / calPerJoule, -46030.0 / calPerJoule, -47940.0 / calPerJoule,
         -94610.0 / calPerJoule, 0};
  aik = {{1, 0, 4}, {0, 1, 2}, {1, 1, 0}, {1, 2, 0}, {0, 0, 2}};
  feed = {2, 3, 0, 0, 0};
  maxiter = static_cast<int>(10000.0);
  tol = 1e-08;
  for (int k = 0; k < ne; ++k) {
    Ac[k] = 0;
    for (int j = 0; j < nc; ++j) Ac[k] = Ac[k] + feed[j] * aik[j][k];
  }

  for (int i = 0; i < nc; ++i) {
    nequil[i] = 1;
    evaluateFugacity(i, 1);
  }

  // The set-up block; opening for writing empties any earlier file.
  std::string out;
  out += "Test of routine to calculate gas phase equilibrium at 1 atm\n";
  out += "Example 9-15, pp 426, Aldane and Corvell\n";
  out += "Introduction to Chemical Engineering Thermodynamics, 3rd ed.\n";
  out += "Fenwright Book Company, 1975\n";
  out += "Components: CH4, H2O, CO, CO2 and H2\n";
  out += "Properties from Aldane & Corvell, 3rd ed., Appendix B\n";
  appendPropertyLines(out);
  appendFormat(out, "T=%g K, P=%g atm\n", {TK, 1});
  appendReducedLines(out);
  out += "2 gmol of CH4 and 3 gmol of H2O feed, elements are C,O and H\n";
  for (int k = 0; k < ne; ++k) appendFormat(out, "Ac[%d]=%g\n", {k + 1, Ac[k]});
  out += "\n";
  // Another run writing the file at the same time would mix its blocks with
  // these: the file is held locked from here to the sweep's last block, and
  // a run that finds it locked waits its turn.
  fileLockExclusive(demoFileName, true);
  writeBlock(Opening::emptying, out);

  // Ideal gas, from one gmol of every species.
  solve(Vector(nc, 0.0));
  out.clear();
  out += "ideal gas equilibrium calculation results\n";
  appendFormat(out, "iterations=%d, maxiter=%d\n", {iterations, maxiter});
  appendFractionLines(out);
  appendMultiplierLines(out);
  out += "\n";
  writeBlock(Opening::appending, out);

  // Ideal-gas solution, from the ideal-gas result. The block ends without a
  // blank line.
  solve(lnPhiv);
  out.clear();
  out += "ideal gas solution equilibrium calculation results\n";
  out += "These results should match those reported in Aldane and Corvell\n";
  appendFormat(out, "iterations=%d, maxiter=%d\n", {iterations, maxiter});
  appendFractionLines(out);
  appendMultiplierLines(out);
  writeBlock(Opening::appending, out);

  // Appendix data set at 1000 K, Pcrit in bar. Every dGf, hydrogen's too,
  // comes from dGf0atTK: the values share one convention, and replacing one
  // of them by its 298.15 K value of 0 would skew the composition.
  icomp = {116, 77, 97, 99, 75};
  for (int i = 0; i < nc; ++i) {
    const CriticalProps& crit = propertyRow(icomp[i]).criticalProps;
    speciesFormula[i] = crit.MolFormula;
    Tcrit[i] = crit.Tc;
    Pcrit[i] = crit.Pc;
    accfact[i] = crit.Omega;
  }
  for (int i = 0; i < nc; ++i) {
    dGf[i] = dGf0atTK(icomp[i], TK);
    evaluateFugacity(i, appendixP);
  }

  out.clear();
  out += "\n\n\n\n\n";
  out += "Properties from PG&L 4th ed, Appendix A\n";
  appendPropertyLines(out);
  writeBlock(Opening::appending, out);

  // Ideal gas with the appendix data; its block is written by the second
  // stage, right after the reduced-property lines.
  for (int i = 0; i < nc; ++i) nequil[i] = 1;
  solve(Vector(nc, 0.0));

  out.clear();
  appendReducedLines(out);
  writeBlock(Opening::appending, out, Closing::leaveOpen);
}

void finishDemonstration() {
  // The ideal-gas block of the appendix data set, in the opening that the
  // first stage left.
  std::string out;
  out += "ideal gas equilibrium calculation results\n";
  out += "dGf0 at TK computed from data in Appendix A of PG&L 4th ed\n";
  appendFormat(out, "iterations=%d, maxiter=%d, err=%g\n", {iterations, maxiter, err});
  appendFractionLines(out);
  appendMultiplierLines(out);
  out += "\n";
  out += "\n";
  writeBlock(Opening::stillOpen, out);

  // Ideal-gas solution with the appendix data, from the ideal-gas result.
  solve(lnPhiv);
  out.clear();
  out += "ideal gas solution equilibrium calculation results\n";
  out += "dGf0 at TK computed from data in Appendix A of PG&L 4th ed\n";
  out += "ln(Phiv[i]) computed using critical temp and pressure from same\n";
  appendFormat(out, "iterations=%d, maxiter=%d\n", {iterations, maxiter});
  appendFugacityLines(out);
  appendMultiplierLines(out);
  out += "\n\n";
  writeBlock(Opening::appending, out, Closing::leaveOpen);

  // Gibbs energies at 298.15 K, in the same opening.
  TK = 273.15 + 25.0;
  for (int i = 0; i < nc; ++i) dGf[i] = dGf0atTK(icomp[i], TK);
  out.clear();
  appendFormat(out, "Gibbs energy of compounds at TK=%g\n", {TK});
  appendFormat(out, "TK=%g\n", {TK});
  appendGibbsLines(out);
  out += "\n\n";
  out += "Example 9-15, Aldane and Corvell ,'Intro to CHEN Thermodynamics, 3rd 3d', 1975 pp. 426\n";
  out += "CH4, H2O, CO, CO2, H2\n";
  out += "Calculate equilibrium from 500 to 1000K\n";
  writeBlock(Opening::stillOpen, out);

  // Sweep 500 K to 1000 K, each temperature from one gmol of every species.
  for (int J = 1; J <= 6; ++J) {
    TK = 400 + 100 * J;
    for (int i = 0; i < nc; ++i) {
      nequil[i] = 1;
      dGf[i] = dGf0atTK(icomp[i], TK);
      evaluateFugacity(i, appendixP);
    }
    solve(lnPhiv);
    out.clear();
    appendFormat(out, "TK=%g\n", {TK});
    appendFormat(out, "iterations=%d, maxiter=%d, err=%g\n", {iterations, maxiter, err});
    appendFugacityLines(out);
    appendMultiplierLines(out);
    out += "\n";
    writeBlock(Opening::appending, out);
  }
  fileUnlock(demoFileName);
}
