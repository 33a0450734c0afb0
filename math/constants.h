// The mathematical and gas constants, set once by the start-up stage.
#pragma once

extern double E;     // 2.718281828459045, the base of elementwiseExp
extern double Rbar;  // 83.144 cm3 bar/(mol K), for the computed cells of the property table

void setMathConstantE();
void setGasConstantRbar();
