// The built-in demonstration: the methane-steam reforming example of the
// textbook worked at 1 atm, written to "TavuRxnEq.txt" in the working
// directory at every start. It spans two start-up stages and leaves the file
// open across the hand-over between them.
#pragma once

// First stage: the matrix module's banner, Rgas, then the textbook data set
// at 1000 K and the appendix data set up to its property lines; the file is
// left open and mainDriver() is called. Never returns.
[[noreturn]] void runDemoStart();

// Second stage, the first thing mainDriver() does: the appendix results at
// 1000 K, the 298.15 K listing and the sweep from 500 K to 1000 K.
void finishDemonstration();
