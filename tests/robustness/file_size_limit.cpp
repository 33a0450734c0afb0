// file_size_limit BYTES PROGRAM [ARGS...]: runs PROGRAM under a file size
// limit of BYTES, as a shell's "ulimit -f" sets it: the limit on this process,
// which the program inherits, and the signal that a write beyond the limit
// raises at its default action, which kills a program that does not ignore it.
#include <sys/resource.h>
#include <unistd.h>

#include <csignal>
#include <cstdlib>

int main(int argc, char** argv) {
  if (argc < 3) return 2;
  struct rlimit limit {};
  if (getrlimit(RLIMIT_FSIZE, &limit) != 0) return 2;
  limit.rlim_cur = std::strtoull(argv[1], nullptr, 10);
  if (setrlimit(RLIMIT_FSIZE, &limit) != 0) return 2;
  std::signal(SIGXFSZ, SIG_DFL);
  execv(argv[2], argv + 2);
  return 127;
}
