#include "platform/console.h"

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <termios.h>
#include <unistd.h>

namespace {

ScreenModel screen;

enum class Backend { unset, terminal, plain };
Backend outputBackend = Backend::unset;
Backend inputBackend = Backend::unset;
bool inputEnded = false;  // a 0x1A or the end of stdin was met

// Terminal mode saved while a line is read in raw mode. Switching modes
// drains output but keeps typed-ahead input, so keys typed before a prompt
// is read are not lost.
struct termios savedMode;
volatile sig_atomic_t rawModeOn = 0;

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

void restoreTerminal() {
  if (rawModeOn) {
    tcsetattr(STDIN_FILENO, TCSADRAIN, &savedMode);
    rawModeOn = 0;
  }
}

void onSignal(int sig) {
  restoreTerminal();
  std::signal(sig, SIG_DFL);
  std::raise(sig);
}

void enterRawMode() {
  if (tcgetattr(STDIN_FILENO, &savedMode) != 0) return;
  struct termios raw = savedMode;
  raw.c_lflag &= static_cast<tcflag_t>(~(ICANON | ECHO));
  raw.c_iflag &= static_cast<tcflag_t>(~(ICRNL | INLCR | IXON));
  raw.c_cc[VMIN] = 1;
  raw.c_cc[VTIME] = 0;
  std::signal(SIGINT, onSignal);
  std::signal(SIGTERM, onSignal);
  std::signal(SIGHUP, onSignal);
  std::signal(SIGQUIT, onSignal);
  if (tcsetattr(STDIN_FILENO, TCSADRAIN, &raw) == 0) rawModeOn = 1;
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

// The keys of the terminal, decoded from its bytes.
enum Key { keyEnd = -1, keyEnter = -2, keyDelete = -3, keyIgnored = -4 };

int readKey() {
  int c = readByte();
  switch (c) {
    case -1:
    case 4:   // Ctrl-D
    case 26:  // Ctrl-Z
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
  // An escape sequence: CSI "ESC [ ... final" or SS3 "ESC O x".
  int kind = readByte();
  if (kind == 'O') {
    int x = readByte();
    if (x == 'M') return keyEnter;  // keypad Enter in application mode
    if (x == 'D') return keyDelete;
    return x < 0 ? keyEnd : keyIgnored;
  }
  if (kind != '[') return kind < 0 ? keyEnd : keyIgnored;
  for (;;) {
    int x = readByte();
    if (x < 0) return keyEnd;
    if (x >= 0x40 && x <= 0x7E) return x == 'D' ? keyDelete : keyIgnored;
  }
}

std::string readTerminalLine() {
  std::string line;
  int firstColumn = screen.cursorColumn();
  enterRawMode();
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
  restoreTerminal();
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
    enterRawMode();
    for (;;) {
      int key = readKey();
      if (key == keyEnter || key == keyEnd) break;
    }
    restoreTerminal();
    return;
  }
  readPlainBytes();
}

const ScreenModel& consoleScreen() { return screen; }
