// Twenty species of C, H, O, N and S at 1500 K and 1 atm with made-up Gibbs
// energies that put every equilibrium amount between 0.05 and 0.8 gmol, so
// that every species stays well inside the range where the forward
// differences work. Shared by the solver's tests and its benchmark.
#pragma once

#include "matoper/matoper.h"

struct TwentySpecies {
  double T = 1500, P = 1;
  int nc = 20, ne = 5;
  Vector dGf0 = {47839.3,   -54778.9,  -115189.7, -199020.2, 51415.4,  -183021.8, 157385.1,
                 108802.8,  -23573.1,  -113756.9, 34325.7,   -89772.7, -301681.4, -419844.5,
                 -250816.1, -261914.3, -9850.4,   -27317.3,  -26707.8, 51939.2};
  // CH4 H2O CO CO2 H2 O2 N2 NH3 NO NO2 N2O H2S SO2 SO3 COS CS2 C2H6 C2H4 C2H2 HCN
  Matrix aik = {{1, 4, 0, 0, 0}, {0, 2, 1, 0, 0}, {1, 0, 1, 0, 0}, {1, 0, 2, 0, 0}, {0, 2, 0, 0, 0},
                {0, 0, 2, 0, 0}, {0, 0, 0, 2, 0}, {0, 3, 0, 1, 0}, {0, 0, 1, 1, 0}, {0, 0, 2, 1, 0},
                {0, 0, 1, 2, 0}, {0, 2, 0, 0, 1}, {0, 0, 2, 0, 1}, {0, 0, 3, 0, 1}, {1, 0, 1, 0, 1},
                {1, 0, 0, 0, 2}, {2, 6, 0, 0, 0}, {2, 4, 0, 0, 0}, {2, 2, 0, 0, 0}, {1, 1, 0, 1, 0}};
  Vector Ac = {5.534210526315789, 11.721052631578948, 6.48421052631579, 2.965789473684211,
               2.6684210526315795};
};
