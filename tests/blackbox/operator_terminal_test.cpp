// The built program in a real terminal: prompts read raw keys without the
// terminal's echo, code page 437 characters show as Unicode, and the
// terminal is back in its normal mode however the program ends.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <thread>

#include "support/temp_dir.h"
#include "support/tmux_session.h"

namespace torvex::testing {
namespace {

struct OperatorTerminal : ::testing::Test {
  TempDir dir;
  std::unique_ptr<TmuxSession> terminal;

  void SetUp() override {
    if (!TmuxSession::available()) GTEST_SKIP() << "tmux is not installed";
    terminal = std::make_unique<TmuxSession>(dir);
    ASSERT_TRUE(terminal->started()) << "tmux did not start";
  }

  // Runs a shell command line in the terminal, followed by its exit status.
  void run(const std::string& command_line) {
    terminal->type(command_line + "; echo EXIT=$?");
    terminal->press("Enter");
  }

  // Waits for the prompt to switch the terminal to raw keys (just after it is shown).
  bool raw_keys() {
    for (int tries = 0; tries < 100; ++tries) {
      std::string modes = terminal->terminal_modes();
      if (has_terminal_mode(modes, "-icanon") && has_terminal_mode(modes, "-echo")) return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return false;
  }

  // The terminal modes are the normal ones, and typed text echoes at the prompt.
  void expect_normal_terminal(const char* typed) {
    std::string modes = terminal->terminal_modes();
    EXPECT_TRUE(has_terminal_mode(modes, "icanon")) << modes;
    EXPECT_TRUE(has_terminal_mode(modes, "echo")) << modes;
    terminal->type(std::string("echo ") + typed);
    EXPECT_TRUE(terminal->wait_for(std::string("$ echo ") + typed)) << terminal->screen();
    terminal->press("Enter");
    EXPECT_TRUE(terminal->wait_for(std::string("\n") + typed + "\n")) << terminal->screen();
  }
};

// Without segments the run ends with problem 16 after "Press any key to abort.".
TEST_F(OperatorTerminal, AbortPauseReadsOneRawKeyAndEchoesIt) {
  run(shell_quote(TORVEX_BINARY));
  ASSERT_TRUE(terminal->wait_for("Press any key to abort.")) << terminal->screen();
  ASSERT_TRUE(raw_keys()) << terminal->terminal_modes();
  terminal->type("k");
  ASSERT_TRUE(terminal->wait_for("EXIT=16")) << terminal->screen();
  // The program echoes the key once; the terminal itself did not.
  EXPECT_NE(terminal->screen().find("Press any key to abort.\nkTorvex aborted.\nEXIT=16\n"), std::string::npos)
      << terminal->screen();
  expect_normal_terminal("after-the-key");
}

// An option item with a code page 437 byte is echoed in the problem message.
TEST_F(OperatorTerminal, HighBytesShowAsTheirCharactersOnTheTerminalOnly) {
  std::string item = "\"$(printf 'w=\\201\\315')\"";
  run(shell_quote(TORVEX_BINARY) + " " + item);
  ASSERT_TRUE(terminal->wait_for("EXIT=24")) << terminal->screen();
  EXPECT_NE(terminal->screen().find("Unknown/unvalid option : w=\u00FC\u2550\n"), std::string::npos)
      << terminal->screen();
  run(shell_quote(TORVEX_BINARY) + " " + item + " >out.txt");
  ASSERT_TRUE(terminal->wait_for("out.txt; echo EXIT=$?\nEXIT=24")) << terminal->screen();
  EXPECT_NE(dir.read("out.txt").find("Unknown/unvalid option : w=\x81\xCD\n"), std::string::npos)
      << dir.read("out.txt");
}

TEST_F(OperatorTerminal, SignalsDuringAPromptLeaveTheTerminalNormal) {
  struct Case {
    const char* what;
    const char* send;     // tmux keys, or none for a kill from outside
    const char* status;   // the exit status shown, or none: Ctrl-C ends the shell's command line too
  } cases[] = {
      {"SIGINT", "C-c", nullptr},
      {"SIGTERM", nullptr, "EXIT=143"},
  };
  std::string pid_file = shell_quote(dir.file("torvex.pid"));
  for (const Case& c : cases) {
    dir.write("torvex.pid", "");
    // exec keeps the process id the shell wrote down.
    run("sh -c 'echo $$ >torvex.pid; exec \"$0\"' " + shell_quote(TORVEX_BINARY));
    ASSERT_TRUE(terminal->wait_for("Press any key to abort.")) << c.what;
    ASSERT_TRUE(raw_keys()) << c.what;
    if (c.send) {
      terminal->press(c.send);
    } else {
      ASSERT_EQ(std::system(("kill -TERM \"$(cat " + pid_file + ")\"").c_str()), 0) << c.what;
    }
    bool ended = false;
    for (int tries = 0; tries < 200 && !ended; ++tries) {
      ended = std::system(("kill -0 \"$(cat " + pid_file + ")\" 2>/dev/null").c_str()) != 0;
      if (!ended) std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    ASSERT_TRUE(ended) << c.what << "\n" << terminal->screen();
    if (c.status) {
      EXPECT_TRUE(terminal->wait_for(c.status)) << c.what << "\n" << terminal->screen();
    }
    expect_normal_terminal(c.what);
    terminal->type("clear");
    terminal->press("Enter");
  }
}

}  // namespace
}  // namespace torvex::testing
