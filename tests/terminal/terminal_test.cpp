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

namespace {

struct PtyChild {
  pid_t pid = -1;
  int master = -1;
  std::string slaveName;
  struct termios before {};
  std::string shown;

  explicit PtyChild(const char* mode) {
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
      execl(TERMINAL_CHILD, TERMINAL_CHILD, mode, static_cast<char*>(nullptr));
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

  // Reads what the child shows until text appears (or 10 seconds pass).
  bool waitFor(const std::string& text) {
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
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

  int exitStatus() {
    int status = 0;
    waitFor("\x01never");  // drain the output until the child closes it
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

}  // namespace
