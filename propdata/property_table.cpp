// propertyTable and its readers: the 622 rows of compound data, the cells
// that buildPropertyTable works out at start-up, and the checked look-ups.

#include <cmath>
#include <limits>

#include "math/constants.h"
#include "platform/arith.h"
#include "platform/fatal.h"
#include "platform/format.h"
#include "propdata/propdata.h"

namespace {

// Stands for a cell that buildPropertyTable() works out; until then it reads
// as not-a-number, so a reader that ran before the table was built would show.
constexpr double computed = std::numeric_limits<double>::quiet_NaN();

// Row i - 1 describes compound number i.
PropertyRow propertyTable[compoundCount] = {
#include "propdata/property_rows.inc"
};

constexpr const char* groupNames[] = {"criticalProps", "idealGasProps", "vapourLiquidProps"};
constexpr int groupSizes[] = {12, 6, 9};

double IdealGasProps::* const idealGasFields[] = {
    &IdealGasProps::CPVAP_A, &IdealGasProps::CPVAP_B, &IdealGasProps::CPVAP_C,
    &IdealGasProps::CPVAP_D, &IdealGasProps::DELHF,   &IdealGasProps::DELGF,
};

double VapourLiquidProps::* const vapourLiquidFields[] = {
    &VapourLiquidProps::VPeqNo, &VapourLiquidProps::VP_A, &VapourLiquidProps::VP_B,
    &VapourLiquidProps::VP_C,   &VapourLiquidProps::VP_D, &VapourLiquidProps::Tmin,
    &VapourLiquidProps::Tmax,   &VapourLiquidProps::LDEN, &VapourLiquidProps::TDEN,
};

// The numeric cell at a position (from 1) of group 1.
double criticalCell(const CriticalProps& c, int position) {
  switch (position) {
    case 1: return c.compoundNo;
    case 4: return c.MolWt;
    case 5: return c.Tfp;
    case 6: return c.Tb;
    case 7: return c.Tc;
    case 8: return c.Pc;
    case 9: return c.Vc;
    case 10: return c.Zc;
    case 11: return c.Omega;
    default: return c.Dipm;  // 12; the texts 2 and 3 are refused by the caller
  }
}

// Critical pressure (bar) and acentric factor estimated from the molar mass M
// alone, for the two compounds whose data lack both:
// Pc = M / (0.7218 + 0.0033 M)^2 and Omega = 0.1243 - 2.5716 / M.
// The square is a product, not a power call, and each step rounds on its own.
struct Estimate {
  double Pc, Omega;
};

Estimate estimateFromMolarMass(double M) {
  double t = 0.0033 * M;
  t = 0.7218 + t;
  t = t * t;
  return {checkedDiv(M, t), 0.1243 - checkedDiv(2.5716, M)};
}

// Zc = ((Pc Vc) / Rbar) / Tc: two divisions in this order, deliberately not
// one division by the product Rbar Tc.
void setEstimatedCells(CriticalProps& c, const Estimate& e) {
  c.Pc = e.Pc;
  c.Omega = e.Omega;
  c.Zc = checkedDiv(checkedDiv(c.Pc * c.Vc, Rbar), c.Tc);
}

}  // namespace

void buildPropertyTable() {
  CriticalProps& iodineBromide = propertyTable[12 - 1].criticalProps;
  CriticalProps& iodine = propertyTable[50 - 1].criticalProps;
  // The estimates, iodine first (M is the row's molar mass: 253.82 and 206.813).
  Estimate iodineEstimate = estimateFromMolarMass(iodine.MolWt);
  Estimate iodineBromideEstimate = estimateFromMolarMass(iodineBromide.MolWt);
  // The computed cells, in compound-number order; all other cells are fixed.
  setEstimatedCells(iodineBromide, iodineBromideEstimate);
  setEstimatedCells(iodine, iodineEstimate);
  // The solids hold their molar volume (cm3/mol), molar mass over density.
  propertyTable[619 - 1].criticalProps.Pc = checkedDiv(12.011, 1.8);   // graphite
  propertyTable[620 - 1].criticalProps.Pc = checkedDiv(12.011, 3.52);  // diamond
  propertyTable[621 - 1].criticalProps.Pc = checkedDiv(81.38, 5.61);   // zinc oxide
  propertyTable[622 - 1].criticalProps.Pc = checkedDiv(97.44, 3.98);   // zinc sulfide
}

const PropertyRow& propertyRow(int icomp) {
  if (icomp < 1 || icomp > compoundCount)
    fatalError(formatText("compound number %d is outside the property table (1 to %d)",
                          {icomp, compoundCount}));
  return propertyTable[icomp - 1];
}

const PropertyRow& propertyRowTruncated(double icomp) {
  double whole = std::trunc(icomp);
  if (!(whole >= 1.0 && whole <= compoundCount))
    fatalError(formatText("compound number %d is outside the property table (1 to %d)",
                          {icomp, compoundCount}));
  return propertyTable[static_cast<int>(whole) - 1];
}

double propertyCell(int icomp, int group, int position) {
  const PropertyRow& row = propertyRow(icomp);
  if (group < 1 || group > 3)
    fatalError(formatText("property group %d does not exist (1 to 3)", {group}));
  if (position < 1 || position > groupSizes[group - 1])
    fatalError(formatText("position %d is outside the property group %s (1 to %d)",
                          {position, groupNames[group - 1], groupSizes[group - 1]}));
  switch (group) {
    case 1:
      if (position == 2 || position == 3)
        fatalError(formatText("position %d of criticalProps holds a text, not a number", {position}));
      return criticalCell(row.criticalProps, position);
    case 2: return row.idealGasProps.*idealGasFields[position - 1];
    default: return row.vapourLiquidProps.*vapourLiquidFields[position - 1];
  }
}
