// The program's entry: it hands over to the start-up chain (startup/stages.h).

#include "startup/stages.h"

// The command line and the environment are not used.
int main() { programMain(); }
