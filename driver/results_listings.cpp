// The listings of the results file after the input echo: the elements
// present, the element matrix, the element totals, the properties and heat capacities.

#include "driver/driver.h"
#include "platform/format.h"
#include "platform/textfile.h"
#include "propdata/propdata.h"

void writeElementsAndProperties(int resultsFileNo, const DataFileValues& values,
                                const ElementSetup& s) {
  const int nc = values.nc;
  std::string out;
  out.reserve(512 + static_cast<size_t>(s.nelem) * 64 +
              static_cast<size_t>(nc) * (160 + static_cast<size_t>(s.nelem) * 8));

  // The element listing: each element present and its row of the element table.
  for (int k = 0; k < s.nelem; ++k) {
    appendFormat(out, "elem[%d]=%d, ", {k + 1, s.elementNo[k]});
    appendFormat(out, "element=%s\n", {s.symbol[k]});
  }

  // The element matrix aik; each line ends with a blank before its line end.
  for (int i = 0; i < nc; ++i) {
    appendFormat(out, "aik[%d][k]= ", {i + 1});
    for (int k = 0; k < s.nelem; ++k) appendFormat(out, "%g ", {s.aik[i][k]});
    out += "\n";
  }

  // The element totals Ae of the feed.
  out += "Element No., Element identifier, Amount of element in feed-gmol\n";
  for (int k = 0; k < s.nelem; ++k)
    appendFormat(out, "%d, %s, Ae[%d]=%g\n", {s.elementNo[k], s.symbol[k], k + 1, s.Ae[k]});

  // The property listing: critical constants and energies of formation.
  out += "Data from Properties of Gases and Liquids, 4th ed. Appendix A\n";
  out += "i, icomp, mol formula, Tc-K, Pc-bar, accentric factor, dHf298-J/gmol, dGf298-J/gmol\n";
  for (int i = 0; i < nc; ++i) {
    const PropertyRow& row = propertyRow(rowOf(values.icomp[i]));
    const CriticalProps& c = row.criticalProps;
    appendFormat(out, "%d, %d, %s, %g, %g, %g, %g, %g\n",
                 {i + 1, values.icomp[i], c.MolFormula, c.Tc, c.Pc, c.Omega, row.idealGasProps.DELHF,
                  row.idealGasProps.DELGF});
  }

  // The heat-capacity listing: the coefficients of the ideal-gas Cp.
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
