#include "startup/stages.h"

// The command line and the environment are not used.
int main() { programMain(); }
