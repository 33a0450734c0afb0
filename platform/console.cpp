// The text console: output through the screen model to a terminal or as plain
// text, line input in raw mode, the user's terminal mode restored around it.

#include "platform/console.h"

#include <poll.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>

namespace {

ScreenModel screen;

enum class Backend { unset, terminal, plain };
Backend outputBackend = Backend::unset;
Backend inputBackend = Backend::unset;
bool inputEnded = false;  // a 0x1A or the end of stdin was met

void chooseBackends() {
  if (outputBackend != Backend::unset) return;
  bool ttyOut = isatty(STDOUT_FILENO) == 1;
  bool ttyIn = isatty(STDIN_FILENO) == 1;
  outputBackend = ttyOut && ttyIn ? Backend::terminal : Backend::plain;
  inputBackend = ttyIn && ttyOut ? Backend::terminal : Backend::plain;
}

void writeAll(const char* data, size_t size) {
  while (size > 0) {
    ssize_t n = ::write(STDOUT_FILENO, data, size);
    if (n <= 0) return;  // nobody is left to read the console
    data += n;
    size -= static_cast<size_t>(n);
  }
}

// The terminal's modes. The user's mode is read once, before the program
// first changes it, and every mode of the program is made from it: line
// mode (raw keys for the line editor) and quiet mode (the user's mode without
// echo, so that keys typed after the dialogue do not garble the console).
// ISIG stays on in both, so Ctrl-C and Ctrl-Z reach the program as signals.
// Switching modes drains output but keeps typed-ahead input, so keys typed
// before a prompt is read are not lost.
enum TerminalMode { userMode = 0, lineMode = 1, quietMode = 2 };
struct termios modes[3];
bool modesKnown = false;
volatile sig_atomic_t modeNow = userMode;
volatile sig_atomic_t lineBeingRead = 0;
volatile sig_atomic_t continuedDuringLine = 0;

int applyMode(int mode) { return tcsetattr(STDIN_FILENO, TCSADRAIN, &modes[mode]); }

void setMode(TerminalMode mode) {
  if (!modesKnown || modeNow == mode) return;
  // The mode is noted first: a stop that comes in between puts it on again.
  modeNow = mode;
  while (applyMode(mode) != 0 && errno == EINTR) {
  }
}

void restoreUserMode() { setMode(userMode); }

void installHandler(int sig, void (*handler)(int)) {
  struct sigaction action {};
  action.sa_handler = handler;
  sigemptyset(&action.sa_mask);
  action.sa_flags = SA_RESTART;
  sigaction(sig, &action, nullptr);
}

// A signal that ends the program: the user's mode back, then the signal's
// own default action.
void onEndSignal(int sig) {
  if (modeNow != userMode) applyMode(userMode);
  modeNow = userMode;
  std::signal(sig, SIG_DFL);
  std::raise(sig);
}

// Ctrl-Z: the user's mode back while the program is stopped, as line editors
// do; the stop itself is the signal's default action.
void onStop(int) {
  int savedErrno = errno;
  if (modeNow != userMode) applyMode(userMode);
  std::signal(SIGTSTP, SIG_DFL);
  sigset_t stop;
  sigemptyset(&stop);
  sigaddset(&stop, SIGTSTP);
  sigprocmask(SIG_UNBLOCK, &stop, nullptr);
  std::raise(SIGTSTP);  // the program stops here until it is continued
  installHandler(SIGTSTP, onStop);
  errno = savedErrno;
}

// Continued (after a stop, or in the background): the program's mode again.
// A line being typed is kept; the line reader shows it again.
void onContinue(int) {
  int savedErrno = errno;
  if (modeNow != userMode) applyMode(modeNow);
  if (lineBeingRead) continuedDuringLine = 1;
  errno = savedErrno;
}

// Reads the user's mode and makes the program's modes from it, once; false
// when stdin gives no terminal mode.
bool prepareModes() {
  if (modesKnown) return true;
  if (tcgetattr(STDIN_FILENO, &modes[userMode]) != 0) return false;
  struct termios& line = modes[lineMode];
  line = modes[userMode];
  line.c_lflag &= static_cast<tcflag_t>(~(ICANON | ECHO));
  line.c_iflag &= static_cast<tcflag_t>(~(ICRNL | INLCR | IXON));
  line.c_cc[VMIN] = 1;
  line.c_cc[VTIME] = 0;
  modes[quietMode] = modes[userMode];
  modes[quietMode].c_lflag &= static_cast<tcflag_t>(~ECHO);
  modesKnown = true;
  for (int sig : {SIGINT, SIGTERM, SIGHUP, SIGQUIT}) installHandler(sig, onEndSignal);
  // A program started with stops ignored (by a shell without job control)
  // keeps them ignored.
  struct sigaction stopAction {};
  sigaction(SIGTSTP, nullptr, &stopAction);
  if (stopAction.sa_handler != SIG_IGN) installHandler(SIGTSTP, onStop);
  installHandler(SIGCONT, onContinue);
  std::atexit(restoreUserMode);
  return true;
}

// One byte of stdin, or -1 at the end of the input.
int readByte() {
  unsigned char c;
  for (;;) {
    ssize_t n = ::read(STDIN_FILENO, &c, 1);
    if (n == 1) return c;
    if (n < 0 && errno == EINTR) continue;
    return -1;
  }
}

// After a stop in the middle of a line the terminal shows the shell's lines
// below it: the row being typed is shown again, up to the cursor, so that
// the screen and the line agree.
void showLineAgain() {
  continuedDuringLine = 0;
  std::string row = screen.line(screen.cursorLine());
  row.resize(static_cast<size_t>(screen.cursorColumn() - 1), ' ');
  writeAll("\r", 1);
  writeAll(row.data(), row.size());
}

// Waits until the terminal has a byte to read, or until timeoutMs have
// passed (never when it is -1); false when the time passed. A continue
// after a stop shows the line being typed again.
bool waitForTerminalByte(int timeoutMs) {
  for (;;) {
    struct pollfd ready {STDIN_FILENO, POLLIN, 0};
    int n = ::poll(&ready, 1, timeoutMs);
    if (n > 0) return true;
    if (n == 0) return false;
    if (errno != EINTR) return true;  // the read tells what is wrong
    if (continuedDuringLine) showLineAgain();
  }
}

// A byte read after a lone Escape, which is the next key.
int pendingByte = -1;

int nextTerminalByte() {
  if (pendingByte >= 0) {
    int c = pendingByte;
    pendingByte = -1;
    return c;
  }
  waitForTerminalByte(-1);
  return readByte();
}

// How long an escape sequence may take to follow its Escape: a terminal
// sends the sequence at once, so a longer gap means an Escape typed alone.
constexpr int escapeSequenceMs = 50;

// The keys of the terminal, decoded from its bytes.
enum Key { keyEnd = -1, keyEnter = -2, keyDelete = -3, keyIgnored = -4 };

int readKey() {
  int c = nextTerminalByte();
  switch (c) {
    case -1:
    case 4:   // Ctrl-D
    case 26:  // Ctrl-Z, when the terminal passes it on as a byte
      return keyEnd;
    case '\r':
    case '\n':
      return keyEnter;
    case 8:
    case 127:  // the Backspace key of most terminals
      return keyDelete;
    case 27:
      break;
    default:
      return c >= 32 && c < 127 ? c : keyIgnored;
  }
  // An escape sequence: CSI "ESC [ ... final" or SS3 "ESC O x". An Escape
  // that nothing follows at once, or anything but '[' or 'O', is ignored on
  // its own; the byte after it is the next key.
  if (!waitForTerminalByte(escapeSequenceMs)) return keyIgnored;
  int kind = readByte();
  if (kind == 'O') {
    int x = nextTerminalByte();
    if (x == 'M') return keyEnter;  // keypad Enter in application mode
    if (x == 'D') return keyDelete;
    return x < 0 ? keyEnd : keyIgnored;
  }
  if (kind != '[') {
    if (kind < 0) return keyEnd;
    pendingByte = kind;
    return keyIgnored;
  }
  for (;;) {
    int x = nextTerminalByte();
    if (x < 0) return keyEnd;
    if (x >= 0x40 && x <= 0x7E) return x == 'D' ? keyDelete : keyIgnored;
  }
}

// Puts the terminal in line mode for reading keys; returns the mode to go
// back to afterwards.
TerminalMode enterLineMode() {
  TerminalMode before = static_cast<TerminalMode>(modeNow);
  if (prepareModes()) setMode(lineMode);
  return before;
}

std::string readTerminalLine() {
  std::string line;
  int firstColumn = screen.cursorColumn();
  TerminalMode before = enterLineMode();
  lineBeingRead = 1;
  for (;;) {
    int key = readKey();
    if (key == keyEnd) break;
    if (key == keyEnter) {
      line.push_back('\n');
      break;
    }
    if (key == keyDelete) {
      if (!line.empty() && screen.cursorColumn() > firstColumn) {
        line.pop_back();
        consoleWrite("\b \b");
      }
      continue;
    }
    if (key == keyIgnored) continue;
    if (screen.cursorColumn() <= 78) {
      char ch = static_cast<char>(key);
      line.push_back(ch);
      consoleWrite(std::string_view(&ch, 1));
    }
  }
  lineBeingRead = 0;
  setMode(before);
  return line;
}

// The bytes of stdin up to its line end (kept), CR dropped; a 0x1A or the
// end of stdin ends the input for good.
std::string readPlainBytes() {
  std::string line;
  while (!inputEnded) {
    int c = readByte();
    if (c < 0 || c == 0x1A) {
      inputEnded = true;
      break;
    }
    if (c == '\r') continue;
    line.push_back(static_cast<char>(c));
    if (c == '\n') break;
  }
  return line;
}

std::string readPlainLine() {
  std::string line = readPlainBytes();
  // The typed characters are echoed as the console would show them.
  std::string_view shown(line);
  if (!shown.empty() && shown.back() == '\n') shown.remove_suffix(1);
  consoleWrite(shown);
  return line;
}

}  // namespace

void consoleWrite(std::string_view text) {
  chooseBackends();
  screen.write(text);
  writeAll(text.data(), text.size());
}

void consoleClear() {
  chooseBackends();
  screen.clear();
  if (outputBackend == Backend::terminal) {
    // Home, clear the screen, clear the scroll-back.
    static const char clearAll[] = "\x1b[H\x1b[2J\x1b[3J";
    writeAll(clearAll, sizeof clearAll - 1);
  }
}

std::string consoleReadLine() {
  chooseBackends();
  return inputBackend == Backend::terminal ? readTerminalLine() : readPlainLine();
}

void consoleWaitForEnter() {
  chooseBackends();
  if (inputBackend == Backend::terminal) {
    TerminalMode before = enterLineMode();
    for (;;) {
      int key = readKey();
      if (key == keyEnter || key == keyEnd) break;
    }
    setMode(before);
    return;
  }
  readPlainBytes();
}

void consoleHideTypedKeys() {
  chooseBackends();
  if (inputBackend != Backend::terminal || !prepareModes()) return;
  setMode(quietMode);
}

const ScreenModel& consoleScreen() { return screen; }
