// propertyTable: the built-in compound property table, 622 rows, row i
// describing compound number i (icomp). Built once at start-up, read-only
// afterwards.
#pragma once

constexpr int compoundCount = 622;

// Group 1, positions 1 to 12.
struct CriticalProps {
  int compoundNo;          // 1  "No."
  const char* MolFormula;  // 2  "MolFormula"
  const char* Name;        // 3  "Name"
  double MolWt;            // 4  g/mol
  double Tfp;              // 5  K
  double Tb;               // 6  K
  double Tc;               // 7  K
  double Pc;               // 8  bar; the molar volume in cm3/mol for the solids 619 to 622
  double Vc;               // 9  cm3/mol
  double Zc;               // 10
  double Omega;            // 11 acentric factor
  double Dipm;             // 12 debye
};

// Group 2, positions 1 to 6: Cp = A + B T + C T^2 + D T^3 in J/(mol K).
struct IdealGasProps {
  double CPVAP_A, CPVAP_B, CPVAP_C, CPVAP_D;
  double DELHF;  // J/mol at 298.15 K
  double DELGF;  // J/mol at 298.15 K
};

// Group 3, positions 1 to 9.
struct VapourLiquidProps {
  double VPeqNo;  // 1, 2 or 3; 0 for none
  double VP_A, VP_B, VP_C, VP_D;
  double Tmin, Tmax;  // K
  double LDEN;        // g/cm3
  double TDEN;        // K
};

struct PropertyRow {
  CriticalProps criticalProps;
  IdealGasProps idealGasProps;
  VapourLiquidProps vapourLiquidProps;
};

// Builds the table (start-up, once): the estimates for iodine and iodine
// bromide, then the rows in compound-number order. Needs Rbar.
void buildPropertyTable();

// Row icomp (1 to 622). A number outside the table ends the program with a
// message instead of reading past its end. No allocation.
const PropertyRow& propertyRow(int icomp);

// Row of a compound number given as a real, its fraction dropped (116.9 reads
// row 116); refuses a number outside 1 to 622 as propertyRow does.
const PropertyRow& propertyRowTruncated(double icomp);

// A numeric cell by group (1 to 3) and position within the group (from 1);
// the texts (group 1, positions 2 and 3) are read by name. A group, position
// or compound number outside the table ends the program with a message.
double propertyCell(int icomp, int group, int position);
