// dGf0atTK: the Gibbs energy of formation of a property-table compound at any
// temperature, from its heat-capacity coefficients and its 298.15 K values.

#include <cmath>

#include "equilibrium/equilibrium.h"
#include "platform/arith.h"
#include "propdata/propdata.h"

namespace {

constexpr double Tref = 298.15;  // K, where DELHF and DELGF are given

// TK^3. For a whole-number TK the exact cube: TK*TK*TK is exact as long as the
// cube stays below 2^53, that is for |TK| up to 208063, far above any
// temperature the tables serve; past that the power function gives the
// correctly rounded cube. A fractional TK uses the power function, which can
// differ from the product in the last digit.
double cubeOfTK(double TK) {
  if (TK == std::trunc(TK) && std::fabs(TK) <= 208063.0) return TK * TK * TK;
  return std::pow(TK, 3.0);
}

}  // namespace

// Gibbs energy of formation at TK from the integrated Gibbs-Helmholtz equation
// with Cp = A + B T + C T^2 + D T^3 and the values DELHF, DELGF at Tref:
//   I0 = A Tref + (B/2) Tref^2 + (C/3) Tref^3 + (D/4) Tref^4,  H0 = DELHF - I0,
//   dGf0 = DELGF (TK/Tref) - H0 (TK/Tref - 1)
//          - TK [A ln(TK/Tref) + (B/2)(TK - Tref) + (C/6)(TK^2 - Tref^2)
//                + (D/12)(TK^3 - Tref^3)].
// The operations run in a fixed order, one rounding each; Tref^3 and Tref^4
// come from pow, not from products, deliberately: the printed digits depend
// on it. At TK = Tref the result is DELGF exactly. TK <= 0 ends the program at
// the logarithm.
double dGf0atTK(double icomp, double TK) {
  const IdealGasProps& g = propertyRowTruncated(icomp).idealGasProps;
  const double A = g.CPVAP_A, B = g.CPVAP_B, C = g.CPVAP_C, D = g.CPVAP_D;

  // Heat-capacity integral at Tref.
  double a1 = A * Tref;
  double b2 = checkedDiv(B, 2.0);
  double a2 = b2 * (Tref * Tref);
  double s = a1 + a2;
  double c3 = checkedDiv(C, 3.0);
  double p3 = std::pow(Tref, 3.0);
  s = s + c3 * p3;
  double d4 = D * 0.25;
  double p4 = std::pow(Tref, 4.0);
  double I0 = s + d4 * p4;
  double H0 = g.DELHF - I0;

  // The terms in DELGF and H0; TK/Tref is formed afresh for each use.
  double g1 = checkedDiv(TK, Tref) * g.DELGF;
  double g2 = H0 * (checkedDiv(TK, Tref) + (-1.0));
  double gSum = g1 - g2;

  // The bracket: integral of Cp/T and the polynomial differences.
  double u = A * checkedLog(checkedDiv(TK, Tref));
  u = u + b2 * (TK - Tref);
  u = u + checkedDiv(C, 6.0) * (TK * TK - Tref * Tref);
  u = u + checkedDiv(D, 12.0) * (cubeOfTK(TK) - p3);
  return gSum - TK * u;
}
