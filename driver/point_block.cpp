// The block of the results file for one grid point: the text that is the
// same at every point, formatted once, and the block put together from it.

#include "driver/driver.h"
#include "math/elementwise.h"
#include "platform/arith.h"
#include "platform/format.h"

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
