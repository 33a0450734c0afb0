// A point's block as the results file holds it, with the parts that stay the
// same formatted once: its text must be what the block's formats give, for
// any sequence of points, whatever pressure came before.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "driver/driver.h"
#include "math/constants.h"
#include "math/elementwise.h"
#include "platform/format.h"

namespace {

// The block straight from its formats.
std::string blockFromFormats(const PointValues& p, const std::vector<const char*>& molformula,
                             const ElementSetup& s) {
  std::string out;
  appendFormat(out, "T=%g K, %g C, P=%g bar, %g atm\n", {p.T, p.T - 273.15, p.P, p.Patm});
  appendFormat(out, "iter=%d, L1norm(f)=%g\n", {p.iter, p.err});
  out += "i, molformula, dGf0[i], Phiv[i], nequil[i], y[i]\n";
  for (size_t i = 0; i < molformula.size(); ++i)
    appendFormat(out, "%d, %s, %g, %g, %g, %g\n",
                 {static_cast<int>(i) + 1, molformula[i], p.dGf0[i], elementwiseExp(p.lnPhiv[i]),
                  p.nequil[i], p.y[i]});
  out += "k, element[k], Ac[k], Lambda[k]/RT\n";
  for (int k = 0; k < s.nelem; ++k)
    appendFormat(out, "%d, %s, %g, %g\n", {k + 1, s.symbol[k], s.Ae[k], p.Lambda[k]});
  out += "\n";
  return out;
}

TEST(PointBlock, SameTextAsTheFormatsForEveryPoint) {
  setMathConstantE();
  ElementSetup s;
  s.nelem = 3;
  s.symbol = {"C", "H", "Cl"};
  s.Ae = {2, 14.5, 1e-7};
  const std::vector<const char*> molformula = {"CH4", "H2O", "CH3Cl"};
  BlockPieces pieces = blockPiecesFor(molformula, s);

  PointValues p;
  p.dGf0 = {-36811.884899170414, -221797.85706908256, 0};
  p.lnPhiv = {0, -0.0039392998765676616, 2.2151016540090795e-05};
  p.nequil = {1.97853, 2.2e-17, 0.0214682};
  p.y = {0.392335, 1e-300, 0.00425708};
  p.Lambda = {1.53378, -0.0, 49.4177};
  // Pressures in the order of a grid, then back to an earlier one, then one
  // that differs from it in the last bit only, and -0.0 after 0.0.
  const double pressures[] = {1, 1, 2, 20, 1, 1.0000000000000002, 0.0, -0.0};
  double T = 500;
  for (double P : pressures) {
    p.T = T;
    p.P = P;
    p.Patm = P / 1.01325;
    p.iter = T < 800 ? 1000 : 15;
    p.err = 0.193463 / T;
    std::string block;
    appendPointBlock(block, p, pieces);
    EXPECT_EQ(block, blockFromFormats(p, molformula, s)) << "P=" << P << " T=" << T;
    T += 73.15;
  }
}

}  // namespace
