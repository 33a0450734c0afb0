// lnPhivAtTP: the fugacity coefficient of a pure species from the generalized
// second-virial (corresponding-states) correlation.

#include "equilibrium/equilibrium.h"
#include "platform/arith.h"

// Pure-species fugacity coefficient from the generalized second-virial
// correlation:
//   B0 = 0.083 - 0.422 / Tr^1.6,  B1 = 0.139 - 0.172 / Tr^4.2,
//   ln Phiv = (Pr / Tr) (B0 + Omega B1),  Tr = T / Tc,  Pr = P / Pc.
// Each step rounds on its own, in this order; Pr/Tr is formed before the
// product, deliberately, not Pr (B0 + Omega B1) / Tr. A zero Tc or Pc, a
// negative Tr or a zero Tr ends the program, in the order the steps meet them.
LnPhivResult lnPhivAtTP(double T, double P, double Tc, double Pc, double Omega) {
  LnPhivResult r;
  r.Tr = checkedDiv(T, Tc);
  r.Pr = checkedDiv(P, Pc);
  r.B0 = 0.083 - checkedDiv(0.422, checkedPow(r.Tr, 1.6));
  r.B1 = 0.139 - checkedDiv(0.172, checkedPow(r.Tr, 4.2));
  r.lnPhiv = checkedDiv(r.Pr, r.Tr) * (r.B0 + Omega * r.B1);
  return r;
}
