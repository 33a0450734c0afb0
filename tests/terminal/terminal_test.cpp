// Console line input on a real terminal: a pseudo-terminal drives the child
// program, types keys into it and reads what it shows.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <utmp.h>
#include <signal.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <string>
#include <string_view>
#include <vector>

#include "platform/screen_model.h"
#include "tests/support/run_program.h"

namespace {

// The child runs as a shell runs a command: in its own process group, in
// the foreground of a new 80 x 25 pseudo-terminal, under a small "shell"
// process that waits for it and reports on a pipe when it stops ('S') or is
// continued ('C'), and then ends with its status (128 + signal when killed).
struct PtyChild {
  pid_t pid = -1;      // the shell
  pid_t program = -1;  // the child program
  int master = -1;
  int reports = -1;
  std::string slaveName;
  struct termios before {};
  std::string shown;

  explicit PtyChild(const char* mode) : PtyChild(TERMINAL_CHILD, mode, "") {}

  // Runs program (with one argument unless it is empty) in the directory dir
  // (the current one when empty).
  PtyChild(const std::string& program, const std::string& arg, const std::string& dir) {
    struct winsize size {};
    size.ws_row = 25;
    size.ws_col = 80;
    int slave = -1;
    openpty(&master, &slave, nullptr, nullptr, &size);
    tcgetattr(slave, &before);  // the mode the child starts with
    slaveName = ttyname(slave);
    int pipeEnds[2];
    if (pipe(pipeEnds) != 0) return;
    pid = fork();
    if (pid == 0) {
      close(master);
      close(pipeEnds[0]);
      login_tty(slave);
      runShell(program, arg, dir, pipeEnds[1]);
    }
    close(slave);
    close(pipeEnds[1]);
    reports = pipeEnds[0];
    pid_t started = -1;
    if (read(reports, &started, sizeof started) == sizeof started) this->program = started;
  }
  ~PtyChild() {
    if (program > 0) kill(program, SIGKILL);
    if (pid > 0) {
      kill(pid, SIGKILL);
      waitpid(pid, nullptr, 0);
    }
    if (master >= 0) close(master);
    if (reports >= 0) close(reports);
  }

  [[noreturn]] static void runShell(const std::string& program, const std::string& arg,
                                    const std::string& dir, int report) {
    pid_t child = fork();
    if (child == 0) {
      close(report);
      setpgid(0, 0);
      signal(SIGTTOU, SIG_IGN);
      tcsetpgrp(STDIN_FILENO, getpid());
      signal(SIGTTOU, SIG_DFL);
      if (!dir.empty() && chdir(dir.c_str()) != 0) _exit(126);
      if (arg.empty())
        execl(program.c_str(), program.c_str(), static_cast<char*>(nullptr));
      else
        execl(program.c_str(), program.c_str(), arg.c_str(), static_cast<char*>(nullptr));
      _exit(127);
    }
    setpgid(child, child);
    if (write(report, &child, sizeof child) != sizeof child) _exit(125);
    // The terminal is the child's alone: its end shows as the end of output.
    int null = open("/dev/null", O_RDWR);
    for (int fd = 0; fd <= 2; ++fd) dup2(null, fd);
    for (;;) {
      int status = 0;
      if (waitpid(child, &status, WUNTRACED | WCONTINUED) != child) _exit(125);
      char event = WIFSTOPPED(status) ? 'S' : WIFCONTINUED(status) ? 'C' : 0;
      if (event == 0) _exit(WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status));
      if (write(report, &event, 1) != 1) _exit(125);
    }
  }

  // Waits (a few seconds at most) for the shell to report the event.
  bool reported(char event) {
    struct pollfd p {reports, POLLIN, 0};
    char got = 0;
    while (poll(&p, 1, 5000) == 1 && read(reports, &got, 1) == 1)
      if (got == event) return true;
    return false;
  }

  bool stopped() { return reported('S'); }
  bool continued() {
    kill(program, SIGCONT);
    return reported('C');
  }

  // Reads what the child shows until text appears at or after the offset
  // from (or the seconds pass).
  bool waitFor(const std::string& text, int seconds = 10, size_t from = 0) {
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
    while (shown.find(text, from) == std::string::npos) {
      if (std::chrono::steady_clock::now() > deadline) return false;
      struct pollfd p {master, POLLIN, 0};
      if (poll(&p, 1, 100) <= 0) continue;
      char buf[512];
      ssize_t n = read(master, buf, sizeof buf);
      if (n <= 0) return shown.find(text, from) != std::string::npos;
      shown.append(buf, static_cast<size_t>(n));
    }
    return true;
  }

  void type(const std::string& keys) {
    // One key at a time, as a person types.
    for (char c : keys) {
      ASSERT_EQ(write(master, &c, 1), 1);
      usleep(2000);
    }
  }

  int exitStatus(int seconds = 10) {
    int status = 0;
    waitFor("\x01never", seconds);  // drain the output until the child closes it
    waitpid(pid, &status, 0);
    pid = -1;
    program = -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  }

  // The terminal's mode now.
  struct termios mode() {
    struct termios now {};
    int slave = open(slaveName.c_str(), O_RDWR | O_NOCTTY);
    if (slave >= 0) {
      tcgetattr(slave, &now);
      close(slave);
    }
    return now;
  }

  // The terminal's mode now, compared with the mode before the child ran.
  bool modeRestored() {
    struct termios now = mode();
    return now.c_lflag == before.c_lflag && now.c_iflag == before.c_iflag && now.c_oflag == before.c_oflag;
  }

  // What a shell does when a job it runs stops: the shell's own mode again.
  void putShellModeBack() {
    int slave = open(slaveName.c_str(), O_RDWR | O_NOCTTY);
    ASSERT_GE(slave, 0);
    tcsetattr(slave, TCSANOW, &before);
    close(slave);
  }
};

std::string hexOf(const std::string& s) {
  std::string hex;
  char buf[4];
  for (unsigned char c : s) {
    snprintf(buf, sizeof buf, "%02x", c);
    hex += buf;
  }
  return hex;
}

// The child shows each line it read in hexadecimal within brackets: true when
// it has shown line, at or after the offset from.
bool showsLineRead(const PtyChild& child, const std::string& line, size_t from = 0) {
  return child.shown.find("[" + hexOf(line) + "]", from) != std::string::npos;
}

TEST(TerminalInput, BackspaceAndLeftArrowDeleteTheLastCharacter) {
  PtyChild child("");
  ASSERT_TRUE(child.waitFor("Name?"));
  child.type("datx\x7f" "a.dxx\x1b[D\x1b[D" "at\r");
  ASSERT_TRUE(child.waitFor("]"));
  EXPECT_TRUE(showsLineRead(child, "data.dat\n")) << child.shown;
  EXPECT_EQ(child.exitStatus(), 0);
  EXPECT_TRUE(child.modeRestored());
}

TEST(TerminalInput, DeletingNeverGoesBeforeTheStartOfTheLine) {
  PtyChild child("twice");
  ASSERT_TRUE(child.waitFor("abc"));
  child.type("x\x7f\x7f\x7f\x1b[Dy\r");
  ASSERT_TRUE(child.waitFor("]"));
  EXPECT_TRUE(showsLineRead(child, "y\n")) << child.shown;
  EXPECT_EQ(child.exitStatus(), 0);
}

TEST(TerminalInput, TheLineStopsTakingCharactersAfterColumn78) {
  PtyChild child("");
  ASSERT_TRUE(child.waitFor("Name?"));
  child.type(std::string(85, 'n') + "\r");
  ASSERT_TRUE(child.waitFor("]"));
  EXPECT_TRUE(showsLineRead(child, std::string(78, 'n') + "\n"));
  EXPECT_EQ(child.exitStatus(), 0);
}

TEST(TerminalInput, OtherKeysAreIgnoredAndKeypadEnterEndsTheLine) {
  PtyChild child("");
  ASSERT_TRUE(child.waitFor("Name?"));
  child.type("a\x1b[A\x1b[15~\x01" "b\x1bOM");
  ASSERT_TRUE(child.waitFor("]"));
  EXPECT_TRUE(showsLineRead(child, "ab\n")) << child.shown;
}

TEST(TerminalInput, KeysTypedBeforeThePromptAreKept) {
  PtyChild child("");
  child.type("early\r");  // typed before the child is ready to read
  ASSERT_TRUE(child.waitFor("]"));
  EXPECT_TRUE(showsLineRead(child, "early\n")) << child.shown;
  EXPECT_EQ(child.exitStatus(), 0);
}

TEST(TerminalInput, ModeIsRestoredAfterTheFatalErrorPath) {
  PtyChild child("fatal");
  ASSERT_TRUE(child.waitFor("Name?"));
  child.type("x\r");
  ASSERT_TRUE(child.waitFor("Press Enter..."));
  child.type("\r");
  EXPECT_EQ(child.exitStatus(), 1);
  EXPECT_TRUE(child.modeRestored());
}

TEST(TerminalInput, ModeIsRestoredAfterCtrlC) {
  PtyChild child("");
  ASSERT_TRUE(child.waitFor("Name?"));
  child.type("abc");
  ASSERT_TRUE(child.waitFor("abc"));
  child.type("\x03");
  EXPECT_EQ(child.exitStatus(), 128 + SIGINT);
  EXPECT_TRUE(child.modeRestored());
}

// Types keys at the first prompt and, once shown appears, Ctrl-Z: the
// program stops, and while it is stopped the terminal has the user's mode.
void typeThenStopWithCtrlZ(PtyChild& child, const std::string& keys, const std::string& shown) {
  ASSERT_TRUE(child.waitFor("Name?"));
  child.type(keys);
  ASSERT_TRUE(child.waitFor(shown));
  child.type("\x1a");
  ASSERT_TRUE(child.stopped());
  EXPECT_TRUE(child.modeRestored());
}

// Ctrl-Z at a prompt: while the program is stopped the terminal has the
// user's mode; continued (after the shell has put its own mode back), the
// line editor takes the keys again, with the line typed so far shown again
// and still within reach of Backspace.
TEST(TerminalInput, CtrlZStopsInTheUserModeAndTheLineGoesOnAfterContinue) {
  PtyChild child("");
  ASSERT_NO_FATAL_FAILURE(typeThenStopWithCtrlZ(child, "abc", "abc"));
  child.putShellModeBack();
  size_t from = child.shown.size();
  ASSERT_TRUE(child.continued());
  EXPECT_TRUE(child.waitFor("\rabc", 3, from)) << child.shown;
  child.type("d\x7f\x7f\x7fZ\r");
  ASSERT_TRUE(child.waitFor("]", 3, from)) << child.shown;
  EXPECT_TRUE(showsLineRead(child, "aZ\n", from)) << child.shown;
  // Each typed key shows once: the terminal echoes none of them itself.
  std::string typed = child.shown.substr(from, child.shown.find('[', from) - from);
  EXPECT_EQ(std::count(typed.begin(), typed.end(), 'd'), 1) << typed;
  EXPECT_EQ(std::count(typed.begin(), typed.end(), 'Z'), 1) << typed;
  EXPECT_EQ(child.exitStatus(), 0);
  EXPECT_TRUE(child.modeRestored());
}

TEST(TerminalInput, CtrlZWhileTypedKeysAreHiddenStopsInTheUserModeAndHidesThemAgain) {
  PtyChild child("quiet");
  ASSERT_NO_FATAL_FAILURE(typeThenStopWithCtrlZ(child, "x\r", "Quiet"));
  ASSERT_TRUE(child.continued());
  struct termios hidden = child.before;
  hidden.c_lflag &= static_cast<tcflag_t>(~ECHO);
  struct termios now = child.mode();
  EXPECT_EQ(now.c_lflag, hidden.c_lflag);
  EXPECT_EQ(now.c_iflag, hidden.c_iflag);
  kill(child.program, SIGUSR1);
  EXPECT_EQ(child.exitStatus(), 0);
  EXPECT_TRUE(child.modeRestored());
}

// Once typed keys are hidden, every way out gives the terminal back in the
// user's mode: the normal end, Ctrl-C, and the fatal-error path (whose wait
// for Enter reads keys in between).
TEST(TerminalInput, ModeIsRestoredOnEveryEndAfterTypedKeysAreHidden) {
  struct Case {
    const char* mode;
    const char* shownBeforeEnd;
    const char* keys;  // none: the child is sent SIGUSR1
    int status;
  };
  const Case cases[] = {
      {"quiet", "Quiet", "", 0},
      {"quiet", "Quiet", "\x03", 128 + SIGINT},
      {"quiet-fatal", "Press Enter...", "\r", 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.mode) + " " + hexOf(c.keys));
    PtyChild child(c.mode);
    ASSERT_TRUE(child.waitFor("Name?"));
    child.type("x\r");
    ASSERT_TRUE(child.waitFor(c.shownBeforeEnd));
    if (*c.keys == 0)
      kill(child.program, SIGUSR1);
    else
      child.type(c.keys);
    EXPECT_EQ(child.exitStatus(), c.status);
    EXPECT_TRUE(child.modeRestored());
  }
}

// An Escape that starts no escape sequence is ignored, alone: the key after
// it counts, whether it follows at once or later. Escape sequences work as
// before.
TEST(TerminalInput, ALoneEscapeIsIgnoredAndTheNextKeyCounts) {
  struct Case {
    std::vector<std::string> bursts;  // typed with a pause between them
    std::string line;
  };
  const Case cases[] = {
      {{"\x1b", "xyz\r"}, "xyz\n"},
      {{"\x1bxyz\r"}, "xyz\n"},
      {{"ab\x1b", "\r"}, "ab\n"},
      {{"ab\x1b\r"}, "ab\n"},
      {{"a\x1b", "\x1b\x1b[Db\x1b[A\x1bOM"}, "b\n"},
      {{"a\x1b\x1bOD", "c\x1b", "\x1bOM"}, "c\n"},
  };
  for (const Case& c : cases) {
    std::string all;
    for (const std::string& b : c.bursts) all += b + " ";
    SCOPED_TRACE(hexOf(all));
    PtyChild child("");
    ASSERT_TRUE(child.waitFor("Name?"));
    for (const std::string& burst : c.bursts) {
      child.type(burst);
      usleep(150000);  // well past the wait for an escape sequence
    }
    if (!child.waitFor("]", 3)) {
      ADD_FAILURE() << "the line did not end: " << child.shown;
      continue;
    }
    EXPECT_TRUE(showsLineRead(child, c.line)) << child.shown;
    EXPECT_EQ(child.exitStatus(), 0);
  }
}

// The real program on a terminal: the demonstration, the header, the two
// typed names with their corrections, and the whole calculation.

const std::string smallData =
    "Methane and steam\r\none point\r\nPressures: nP, Pinit, Pinc\r\n1 1 0\r\n"
    "Temperatures: nT, Tinit, Tinc\r\n1 1000 0\r\nComponents\r\n5\r\nCompound numbers\r\n"
    "116 77 97 99 75\r\nFeed, gmol\r\n2 3 0 0 0\r\n";
const std::string firstPrompt = "Data file for Tavu gas phase equilibrium calc\n";
const std::string headerStart = "Program to calculate gas phase composition of reacting\n";

// The console output of the program, read without a terminal: plain text.
std::string plainRunOutput(const std::string& dir) {
  RunResult plain = runTavu(dir, "data.dat\nplain.txt\n");
  EXPECT_EQ(plain.exitStatus, 0) << plain.output;
  return plain.output;
}

// What a terminal shows after the bytes written to it: ScreenModel, with the
// program's clear-screen sequence (home, clear, clear the scroll-back)
// taken as a clear.
ScreenModel screenAfter(const std::string& bytes) {
  static const std::string clearAll = "\x1b[H\x1b[2J\x1b[3J";
  ScreenModel screen;
  size_t from = 0;
  for (size_t at; (at = bytes.find(clearAll, from)) != std::string::npos; from = at + clearAll.size()) {
    screen.write(std::string_view(bytes).substr(from, at - from));
    screen.clear();
  }
  screen.write(std::string_view(bytes).substr(from));
  return screen;
}

// The dialogue on the terminal: dataKeys at the first prompt, then
// "results.txt" at the second.
void typeFileNames(PtyChild& tavu, const std::string& dataKeys) {
  ASSERT_TRUE(tavu.waitFor("Data file for Tavu gas phase equilibrium calc", 120)) << tavu.shown;
  tavu.type(dataKeys);
  ASSERT_TRUE(tavu.waitFor("File to store results?", 30)) << tavu.shown;
  tavu.type("results.txt\r");
}

TEST(TerminalProgram, TypedNamesWithCorrectionsRunTheCalculationToItsEnd) {
  std::string dir = makeScratchDir("terminal-run");
  writeFileBytes(dir + "/data.dat", smallData);
  PtyChild tavu(tavuBinary(), "", dir);
  ASSERT_NO_FATAL_FAILURE(typeFileNames(tavu, "dato\x7f" "a.dxx\x1b[D\x1b[D" "at\r"));
  ASSERT_TRUE(tavu.waitFor("Tavu gas phase equilibrium calculation finished", 120)) << tavu.shown;
  EXPECT_EQ(tavu.exitStatus(30), 0) << tavu.shown;
  EXPECT_TRUE(tavu.modeRestored());
  // The same results as a run with the names given plainly.
  plainRunOutput(dir);
  std::string results = readFileBytes(dir + "/results.txt");
  EXPECT_NE(results.find("T=1000 K, 726.85 C, P=1 bar, 0.986923 atm\r\n"), std::string::npos);
  EXPECT_EQ(results, readFileBytes(dir + "/plain.txt"));
}

TEST(TerminalProgram, AtTheFirstPromptTheScreenHoldsOnlyTheHeaderAndThePrompt) {
  std::string dir = makeScratchDir("terminal-screen");
  writeFileBytes(dir + "/data.dat", smallData);
  // The banner lines of the start-up stages: what the program writes before
  // its header when it runs without a terminal.
  std::string plain = plainRunOutput(dir);
  size_t header = plain.find(headerStart);
  size_t prompt = plain.find(firstPrompt);
  ASSERT_NE(header, std::string::npos);
  ASSERT_NE(prompt, std::string::npos);
  ScreenModel banners;
  banners.write(std::string_view(plain).substr(0, header));
  ASSERT_GE(banners.usedLines(), 10);
  ScreenModel expected;
  expected.write(std::string_view(plain).substr(header, prompt + firstPrompt.size() - header));

  PtyChild tavu(tavuBinary(), "", dir);
  ASSERT_TRUE(tavu.waitFor("Data file for Tavu gas phase equilibrium calc\r\n", 120)) << tavu.shown;
  ScreenModel screen = screenAfter(tavu.shown);
  for (int l = 1; l <= ScreenModel::lines; ++l) {
    EXPECT_EQ(screen.line(l), expected.line(l)) << "line " << l;
    for (int b = 1; b <= banners.usedLines(); ++b) {
      if (banners.line(b).empty()) continue;
      EXPECT_NE(screen.line(l), banners.line(b)) << "line " << l;
    }
  }
  EXPECT_EQ(screen.cursorLine(), expected.cursorLine());
  EXPECT_EQ(screen.cursorColumn(), 1);
  tavu.type("\x03");
  EXPECT_EQ(tavu.exitStatus(), 128 + SIGINT);
  EXPECT_TRUE(tavu.modeRestored());
}

// Keys typed while the grid runs are not echoed: the console ends with the
// typed results file name and the closing line, nothing between them.
TEST(TerminalProgram, KeysTypedWhileTheGridRunsDoNotShow) {
  std::string dir = makeScratchDir("terminal-grid");
  // Enough grid points to run for a good part of a second.
  std::string data = smallData;
  data.replace(data.find("1 1 0\r\n"), 7, "60 1 1\r\n");
  data.replace(data.find("1 1000 0\r\n"), 10, "200 600 2\r\n");
  writeFileBytes(dir + "/data.dat", data);
  PtyChild tavu(tavuBinary(), "", dir);
  ASSERT_NO_FATAL_FAILURE(typeFileNames(tavu, "data.dat\r"));
  // The results file has its header once the dialogue is over.
  auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
  while (readFileBytes(dir + "/results.txt").empty() && std::chrono::steady_clock::now() < deadline)
    usleep(1000);
  tavu.type("hello");
  ASSERT_TRUE(tavu.waitFor("Tavu gas phase equilibrium calculation finished", 120)) << tavu.shown;
  EXPECT_EQ(tavu.exitStatus(30), 0);
  const std::string end = "results.txt\r\nTavu gas phase equilibrium calculation finished\r\n";
  ASSERT_GE(tavu.shown.size(), end.size());
  EXPECT_EQ(tavu.shown.substr(tavu.shown.size() - end.size()), end);
  EXPECT_TRUE(tavu.modeRestored());
}

}  // namespace
