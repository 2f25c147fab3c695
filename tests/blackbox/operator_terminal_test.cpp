// The built program in a real terminal: prompts read raw keys without the
// terminal's echo, code page 437 characters show as Unicode, and the
// terminal is back in its normal mode however the program ends.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <thread>
#include <vector>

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

// Query mode on a boss format segment whose point line has no number: pass 1
// (problem 7) and pass 2 (problem 5) each offer the line in the window.
struct QueryModeRun {
  const char* what;
  const char* query_item;
  std::string field_colours;  // how tmux shows the edit field's colours
  std::vector<std::pair<const char*, const char*>> windows;  // the message shown, the keys pressed
  const char* reactions;      // what the console shows after the windows
  bool listed;                // whether the repaired point is in the list
};

TEST_F(OperatorTerminal, QueryModeOffersAFaultyLineInTheWindow) {
  const char* const segment_line = "Point,x,Point_One,Amsterdam,Jan_Jansen,-Unpublished-,300";
  QueryModeRun runs[] = {
      {"accepted after editing", "q", "\x1b[93m\x1b[42m",
       {{"Line number 2 : Error scannning number.", "DC 3 Enter"},
        {"Line number 2 : Error: comma required.", "DC 3 Enter"}},
       "Line edited: ,3,Point_One,Amsterdam,Jan_Jansen,-Unpublished-,300\n", true},
      {"rejected, mono", "q=mono", "\x1b[30m\x1b[47m",
       {{"Line number 2 : Error scannning number.", "X Escape"}, {"Line number 2 : Error: comma required.", "Escape"}},
       "Line rejected by operator\nSegment gives no points: SEG.LST\n1 Points read from 1 segments.\n0 Points written.\n",
       false},
  };
  for (const QueryModeRun& r : runs) {
    std::string run_dir = r.listed ? "accepted" : "rejected";
    // No nodelist check, difference file, header, trailer or phone list: only the list.
    dir.write(run_dir + "/TORVEX.CFG",
              std::string(r.query_item) + "\r\ni=SEG.LST\r\np=PNTLIST\r\n!\r\n-d\r\n-h\r\n-t\r\n-f\r\n");
    dir.write(run_dir + "/SEG.LST", std::string("Boss,2:512/100\r\n") + segment_line + "\r\n");
    run("(cd " + run_dir + " && " + shell_quote(TORVEX_BINARY) + ")");
    bool first = true;
    for (auto [message, keys] : r.windows) {
      // The frame in box-drawing characters around the title, the message and the line.
      ASSERT_TRUE(terminal->wait_for(std::string("\u2551 ") + message)) << r.what << "\n" << terminal->screen();
      std::string screen = terminal->screen();
      EXPECT_NE(screen.find("\u2554\u2550\u2550 SEG.LST \u2550"), std::string::npos) << r.what << "\n" << screen;
      EXPECT_NE(screen.find("\u2550 Ins \u2550\u2550\u255D"), std::string::npos) << r.what << "\n" << screen;
      EXPECT_NE(screen.find("\u2551 Edit line; press ENTER to accept, ESC to skip"), std::string::npos) << r.what;
      if (first) {
        EXPECT_NE(screen.find(std::string("\u2551 ") + segment_line), std::string::npos) << r.what << "\n" << screen;
        EXPECT_NE(terminal->screen_with_colours().find(r.field_colours + segment_line), std::string::npos) << r.what;
      }
      first = false;
      std::string typed = keys;
      for (size_t start = 0; start < typed.size();) {
        size_t end = std::min(typed.find(' ', start), typed.size());
        terminal->press(typed.substr(start, end - start));
        start = end + 1;
      }
      ASSERT_TRUE(terminal->wait_for(std::string(message) + "\n")) << r.what << "\n" << terminal->screen();
    }
    ASSERT_TRUE(terminal->wait_for("EXIT=0")) << r.what << "\n" << terminal->screen();
    std::string screen = terminal->screen();
    // The windows left no trace: the console shows the run as it was written.
    EXPECT_EQ(screen.find("\u2551"), std::string::npos) << r.what << "\n" << screen;
    EXPECT_NE(screen.find(std::string("Line number 2 : Error: comma required.\n") + (segment_line + 5) + "\n ^\n" +
                          r.reactions),
              std::string::npos)
        << r.what << "\n" << screen;
    std::string list;
    for (const auto& entry : std::filesystem::directory_iterator(dir.path() / run_dir)) {
      std::string name = entry.path().filename().string();
      if (name.rfind("PNTLIST.", 0) == 0) list = dir.read(run_dir + "/" + name);
    }
    ASSERT_NE(list.find("\r\nBoss,2:512/100\r\n"), std::string::npos) << r.what << "\n" << list;
    EXPECT_EQ(list.find(",3,Point_One,Amsterdam,Jan_Jansen,") != std::string::npos, r.listed) << r.what << "\n" << list;
    expect_normal_terminal(r.listed ? "after-accepting" : "after-rejecting");
    terminal->type("clear");
    terminal->press("Enter");
  }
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
