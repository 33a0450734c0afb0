// Inside the demo module: the first part of the demonstration as a routine
// of its own, so the stage entry point sits alone in its file.
#pragma once

// Loads the data sets, solves and writes everything up to the appendix data
// set's reduced-property lines. "TavuRxnEq.txt" is left open.
void startDemonstration();
