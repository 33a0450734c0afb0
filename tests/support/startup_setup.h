// What the start-up stages set before the later stages run, for the tests
// and benchmarks that call those stages in-process.
#pragma once

// The constants E and Rbar, the computed cells of the property table and the
// gas constant Rgas (8.314462), as the start-up chain sets them before the
// demonstration. Safe to call again: each call sets the same values.
void setUpTables();
