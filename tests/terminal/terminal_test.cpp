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

#include <chrono>
#include <string>
#include <string_view>

#include "platform/screen_model.h"
#include "tests/support/run_program.h"

namespace {

struct PtyChild {
  pid_t pid = -1;
  int master = -1;
  std::string slaveName;
  struct termios before {};
  std::string shown;

  explicit PtyChild(const char* mode) : PtyChild(TERMINAL_CHILD, mode, "") {}

  // Runs program (with one argument unless it is empty) in the directory dir
  // (the current one when empty) on a new 80 x 25 pseudo-terminal.
  PtyChild(const std::string& program, const std::string& arg, const std::string& dir) {
    struct winsize size {};
    size.ws_row = 25;
    size.ws_col = 80;
    int slave = -1;
    openpty(&master, &slave, nullptr, nullptr, &size);
    tcgetattr(slave, &before);  // the mode the child starts with
    slaveName = ttyname(slave);
    pid = fork();
    if (pid == 0) {
      close(master);
      login_tty(slave);
      if (!dir.empty() && chdir(dir.c_str()) != 0) _exit(126);
      if (arg.empty())
        execl(program.c_str(), program.c_str(), static_cast<char*>(nullptr));
      else
        execl(program.c_str(), program.c_str(), arg.c_str(), static_cast<char*>(nullptr));
      _exit(127);
    }
    close(slave);
  }
  ~PtyChild() {
    if (pid > 0) {
      kill(pid, SIGKILL);
      waitpid(pid, nullptr, 0);
    }
    if (master >= 0) close(master);
  }

  // Reads what the child shows until text appears (or the seconds pass).
  bool waitFor(const std::string& text, int seconds = 10) {
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
    while (shown.find(text) == std::string::npos) {
      if (std::chrono::steady_clock::now() > deadline) return false;
      struct pollfd p {master, POLLIN, 0};
      if (poll(&p, 1, 100) <= 0) continue;
      char buf[512];
      ssize_t n = read(master, buf, sizeof buf);
      if (n <= 0) return shown.find(text) != std::string::npos;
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
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  }

  // The terminal's mode now, compared with the mode before the child ran.
  bool modeRestored() {
    int slave = open(slaveName.c_str(), O_RDWR | O_NOCTTY);
    if (slave < 0) return false;
    struct termios now {};
    tcgetattr(slave, &now);
    close(slave);
    return now.c_lflag == before.c_lflag && now.c_iflag == before.c_iflag && now.c_oflag == before.c_oflag;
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

TEST(TerminalInput, BackspaceAndLeftArrowDeleteTheLastCharacter) {
  PtyChild child("");
  ASSERT_TRUE(child.waitFor("Name?"));
  child.type("datx\x7f" "a.dxx\x1b[D\x1b[D" "at\r");
  ASSERT_TRUE(child.waitFor("]"));
  EXPECT_NE(child.shown.find("[" + hexOf("data.dat\n") + "]"), std::string::npos) << child.shown;
  EXPECT_EQ(child.exitStatus(), 0);
  EXPECT_TRUE(child.modeRestored());
}

TEST(TerminalInput, DeletingNeverGoesBeforeTheStartOfTheLine) {
  PtyChild child("twice");
  ASSERT_TRUE(child.waitFor("abc"));
  child.type("x\x7f\x7f\x7f\x1b[Dy\r");
  ASSERT_TRUE(child.waitFor("]"));
  EXPECT_NE(child.shown.find("[" + hexOf("y\n") + "]"), std::string::npos) << child.shown;
  EXPECT_EQ(child.exitStatus(), 0);
}

TEST(TerminalInput, TheLineStopsTakingCharactersAfterColumn78) {
  PtyChild child("");
  ASSERT_TRUE(child.waitFor("Name?"));
  child.type(std::string(85, 'n') + "\r");
  ASSERT_TRUE(child.waitFor("]"));
  EXPECT_NE(child.shown.find("[" + hexOf(std::string(78, 'n') + "\n") + "]"), std::string::npos);
  EXPECT_EQ(child.exitStatus(), 0);
}

TEST(TerminalInput, OtherKeysAreIgnoredAndKeypadEnterEndsTheLine) {
  PtyChild child("");
  ASSERT_TRUE(child.waitFor("Name?"));
  child.type("a\x1b[A\x1b[15~\x01" "b\x1bOM");
  ASSERT_TRUE(child.waitFor("]"));
  EXPECT_NE(child.shown.find("[" + hexOf("ab\n") + "]"), std::string::npos) << child.shown;
}

TEST(TerminalInput, KeysTypedBeforeThePromptAreKept) {
  PtyChild child("");
  child.type("early\r");  // typed before the child is ready to read
  ASSERT_TRUE(child.waitFor("]"));
  EXPECT_NE(child.shown.find("[" + hexOf("early\n") + "]"), std::string::npos) << child.shown;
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

TEST(TerminalProgram, TypedNamesWithCorrectionsRunTheCalculationToItsEnd) {
  std::string dir = makeScratchDir("terminal-run");
  writeFileBytes(dir + "/data.dat", smallData);
  PtyChild tavu(tavuBinary(), "", dir);
  ASSERT_TRUE(tavu.waitFor("Data file for Tavu gas phase equilibrium calc", 120)) << tavu.shown;
  tavu.type("dato\x7f" "a.dxx\x1b[D\x1b[D" "at\r");
  ASSERT_TRUE(tavu.waitFor("File to store results?", 30)) << tavu.shown;
  tavu.type("results.txt\r");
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

}  // namespace
