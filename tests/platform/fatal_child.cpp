// Writes a finished block to an open file, then ends through the fatal-error
// path with the message given as the first argument.
#include "platform/fatal.h"
#include "platform/textfile.h"

int main(int argc, char** argv) {
  int out = fileOpen("block.txt", FileMode::write);
  fileWrite(out, "finished block\n");
  fatalError(argc > 1 ? argv[1] : "attempt to divide by 0");
}
