// The built program in the terminals a keeper uses: key sequences of other
// terminals, Alt keys, a change of size, Ctrl-Z and the signals that end a
// run, a locale without UTF-8, a dumb terminal and output into a pipe.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <thread>

#include "support/temp_dir.h"
#include "support/tmux_session.h"

namespace torvex::testing {
namespace {

constexpr const char* kSegmentLine = "Point,x,Point_One,Amsterdam,Jan_Jansen,-Unpublished-,300";

struct TerminalFaults : ::testing::Test {
  TempDir dir;
  std::unique_ptr<TmuxSession> terminal;

  void start(int columns = 100, int rows = 25) {
    if (!TmuxSession::available()) GTEST_SKIP() << "tmux is not installed";
    terminal = std::make_unique<TmuxSession>(dir, columns, rows);
    ASSERT_TRUE(terminal->started()) << "tmux did not start";
    // Query mode over one boss with one point line: the window opens in pass 1 and in pass 2.
    write_query_run(kSegmentLine);
  }

  void write_query_run(const std::string& point_line, const std::string& more_items = "") {
    dir.write("TORVEX.CFG", more_items + "q\r\ni=SEG.LST\r\np=PNTLIST\r\n!\r\n-d\r\n-h\r\n-t\r\n-f\r\n");
    dir.write("SEG.LST", "Boss,2:512/100\r\n" + point_line + "\r\n");
  }

  // Starts the program under the shell, writing its process id down first.
  void run(const std::string& prefix = "", const std::string& suffix = "; echo EXIT=$?") {
    terminal->type(prefix + "sh -c 'echo $$ >torvex.pid; exec \"$0\"' " + shell_quote(TORVEX_BINARY) + suffix);
    terminal->press("Enter");
  }

  int kill(const char* signal_name) {
    return std::system(("kill -" + std::string(signal_name) + " \"$(cat " + shell_quote(dir.file("torvex.pid")) +
                        ")\"")
                           .c_str());
  }

  bool modes_are(const char* canonical, const char* echo) {
    for (int tries = 0; tries < 100; ++tries) {
      std::string modes = terminal->terminal_modes();
      if (has_terminal_mode(modes, canonical) && has_terminal_mode(modes, echo)) return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return false;
  }
  bool raw_keys() { return modes_are("-icanon", "-echo"); }
  bool normal_keys() { return modes_are("icanon", "echo"); }

  // The screen once it stopped changing.
  std::string settled_screen() {
    std::string last = terminal->screen();
    for (int tries = 0; tries < 40; ++tries) {
      std::this_thread::sleep_for(std::chrono::milliseconds(100));
      std::string now = terminal->screen();
      if (now == last) return now;
      last = now;
    }
    return last;
  }

  std::string list_text() {
    for (const auto& entry : std::filesystem::directory_iterator(dir.path())) {
      std::string name = entry.path().filename().string();
      if (name.rfind("PNTLIST.", 0) == 0) return dir.read(name);
    }
    return "";
  }
};

// Every line of a screen is at most this wide.
bool lines_fit(const std::string& screen, size_t columns) {
  size_t start = 0;
  while (start < screen.size()) {
    size_t end = screen.find('\n', start);
    if (end == std::string::npos) end = screen.size();
    std::string line = screen.substr(start, end - start);
    // Count characters, not bytes.
    size_t cells = 0;
    for (char c : line) cells += (static_cast<unsigned char>(c) & 0xC0) != 0x80;
    if (cells > columns) return false;
    start = end + 1;
  }
  return true;
}

// F1 of the Linux console (ESC [ [ A) and Alt+x change nothing: the window stays
// open and neither the letter after the second "[" nor the x goes into a field.
TEST_F(TerminalFaults, ConsoleFunctionKeysAndAltKeysTypeNothing) {
  start();
  run();
  ASSERT_TRUE(terminal->wait_for("\u2551 Line number 2 : Error scannning number.")) << terminal->screen();
  ASSERT_TRUE(raw_keys());
  terminal->press("DC");
  terminal->type("3");
  terminal->press("-H 1b 5b 5b 41");  // ESC [ [ A
  terminal->press("M-x");
  ASSERT_TRUE(terminal->wait_for("\u2551 Point,3,Point_One,")) << terminal->screen();
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  std::string screen = terminal->screen();
  EXPECT_NE(screen.find("\u2551 Line number 2 : Error scannning number."), std::string::npos) << screen;
  EXPECT_NE(screen.find("\u2551 Point,3,Point_One,Amsterdam,Jan_Jansen,-Unpublished-,300 "), std::string::npos)
      << screen;
  EXPECT_EQ(terminal->cursor(), "14,8");
  terminal->press("Enter");
  ASSERT_TRUE(terminal->wait_for("\u2551 Line number 2 : Error: comma required.")) << terminal->screen();
  // Pass 2 reads the line again from the segment.
  terminal->press("DC");
  terminal->press("-H 1b 5b 5b 45");  // ESC [ [ E
  terminal->type("3");
  ASSERT_TRUE(terminal->wait_for("\u2551 ,3,Point_One,Amsterdam,")) << terminal->screen();
  terminal->press("Enter");
  ASSERT_TRUE(terminal->wait_for("EXIT=0")) << terminal->screen();
  EXPECT_NE(terminal->screen().find("Line edited: Point,3,Point_One,Amsterdam,Jan_Jansen,-Unpublished-,300\n"),
            std::string::npos)
      << terminal->screen();
  EXPECT_NE(list_text().find("\r\n,3,Point_One,Amsterdam,Jan_Jansen,-Unpublished-,300\r\n"), std::string::npos)
      << list_text();
  EXPECT_TRUE(normal_keys());
}

// Shrinking the terminal cuts the window at the edge; growing it back brings
// the whole window back. The cursor stays on the character it edits.
TEST_F(TerminalFaults, ResizeDrawsTheWindowAnewCutAtTheEdge) {
  start();
  run();
  ASSERT_TRUE(terminal->wait_for("\u2551 Line number 2 : Error scannning number.")) << terminal->screen();
  ASSERT_TRUE(raw_keys());
  terminal->press("Right");
  terminal->resize(60, 20);
  ASSERT_TRUE(terminal->wait_for("\u2551 Point,x,Point_One,Amsterdam,Jan_Jansen,-Unpublished-,3\n")) << terminal->screen();
  std::string narrow = settled_screen();
  EXPECT_TRUE(lines_fit(narrow, 60)) << narrow;
  // The field did not wrap onto the help line.
  EXPECT_NE(narrow.find("\n    \u2551 Edit line; press ENTER to accept, ESC to skip\n"), std::string::npos) << narrow;
  EXPECT_EQ(terminal->cursor(), "14,8");
  terminal->resize(100, 25);
  ASSERT_TRUE(terminal->wait_for("\u2550 Ins \u2550\u2550\u255D")) << terminal->screen();
  std::string wide = settled_screen();
  EXPECT_NE(wide.find("\u2551 Point,x,Point_One,Amsterdam,Jan_Jansen,-Unpublished-,300            \u2551\n"),
            std::string::npos)
      << wide;
  EXPECT_NE(wide.find("\u2551 Edit line; press ENTER to accept, ESC to skip                       \u2551\n"),
            std::string::npos)
      << wide;
  EXPECT_EQ(terminal->cursor(), "14,8");
  // The keys still edit the line where the cursor stands.
  terminal->type("9");
  ASSERT_TRUE(terminal->wait_for("\u2551 Point,x9,Point_One")) << terminal->screen();
  terminal->press("Escape");
  ASSERT_TRUE(terminal->wait_for("\u2551 Line number 2 : Error: comma required.")) << terminal->screen();
  terminal->press("Escape");
  ASSERT_TRUE(terminal->wait_for("EXIT=0")) << terminal->screen();
  EXPECT_TRUE(normal_keys());
}

// A terminal narrower than the window: the console says so once, and each window is cut.
TEST_F(TerminalFaults, NarrowTerminalIsNamedOnceAndTheWindowCut) {
  start(60, 20);
  run();
  const std::string note = "The line editor needs a terminal of 76 columns and 10 rows; its window is cut at the edge.";
  ASSERT_TRUE(terminal->wait_for("\u2551 Line number 2 : Error scannning number.")) << terminal->screen();
  EXPECT_TRUE(lines_fit(settled_screen(), 60)) << terminal->screen();
  terminal->press("DC");
  terminal->type("3");
  terminal->press("Enter");
  ASSERT_TRUE(terminal->wait_for("\u2551 Line number 2 : Error: comma required.")) << terminal->screen();
  EXPECT_TRUE(lines_fit(settled_screen(), 60)) << terminal->screen();
  terminal->press("Escape");
  ASSERT_TRUE(terminal->wait_for("EXIT=0")) << terminal->screen();
  // tmux folds the long note; the run's text is read back from a second run into a file.
  run("", " | cat >out.txt; echo DONE");
  ASSERT_TRUE(terminal->wait_for("\u2551 Line number 2 : Error scannning number.")) << terminal->screen();
  terminal->press("DC");
  terminal->type("3");
  terminal->press("Enter");
  ASSERT_TRUE(terminal->wait_for("\u2551 Line number 2 : Error: comma required.")) << terminal->screen();
  terminal->press("Escape");
  ASSERT_TRUE(terminal->wait_for("DONE")) << terminal->screen();
  std::string out = dir.read("out.txt");
  size_t first = out.find(note + "\n");
  ASSERT_NE(first, std::string::npos) << out;
  EXPECT_EQ(out.find(note, first + 1), std::string::npos) << out;
  EXPECT_LT(first, out.find("Line edited: ")) << out;
}

// SIGHUP and SIGQUIT while the window is open: the terminal is back in its
// normal mode on its normal screen, and the program ended of the signal.
TEST_F(TerminalFaults, HangupAndQuitPutTheTerminalBack) {
  start();
  struct Case {
    const char* signal_name;
    const char* status;
  } cases[] = {{"HUP", "EXIT=129"}, {"QUIT", "EXIT=131"}};
  for (const Case& c : cases) {
    run();
    ASSERT_TRUE(terminal->wait_for("\u2551 Line number 2 : Error scannning number.")) << c.signal_name;
    ASSERT_TRUE(raw_keys()) << c.signal_name;
    ASSERT_EQ(kill(c.signal_name), 0) << c.signal_name;
    ASSERT_TRUE(terminal->wait_for(c.status)) << c.signal_name << "\n" << terminal->screen();
    EXPECT_TRUE(normal_keys()) << c.signal_name << "\n" << terminal->terminal_modes();
    std::string screen = terminal->screen();
    EXPECT_EQ(screen.find("\u2551"), std::string::npos) << c.signal_name << "\n" << screen;
    EXPECT_NE(screen.find(std::string(kSegmentLine) + "\n      ^\n"), std::string::npos) << c.signal_name << screen;
    terminal->type("clear");
    terminal->press("Enter");
  }
}

// Ctrl-Z stops the program with the terminal put back; "fg" takes it again
// and draws the window or the prompt anew.
TEST_F(TerminalFaults, StopAndContinueRestoreAndRedraw) {
  start();
  run("", "");
  ASSERT_TRUE(terminal->wait_for("\u2551 Line number 2 : Error scannning number.")) << terminal->screen();
  ASSERT_TRUE(raw_keys());
  terminal->press("C-z");
  ASSERT_TRUE(terminal->wait_for("Stopped")) << terminal->screen();
  EXPECT_TRUE(normal_keys()) << terminal->terminal_modes();
  std::string stopped = settled_screen();
  EXPECT_EQ(stopped.find("\u2551"), std::string::npos) << stopped;
  terminal->type("fg; echo FG=$?");
  terminal->press("Enter");
  ASSERT_TRUE(terminal->wait_for("\u2550 Ins \u2550\u2550\u255D")) << terminal->screen();
  ASSERT_TRUE(raw_keys()) << terminal->terminal_modes();
  std::string again = settled_screen();
  EXPECT_NE(again.find("\u2551 Line number 2 : Error scannning number."), std::string::npos) << again;
  EXPECT_NE(again.find(std::string("\u2551 ") + kSegmentLine), std::string::npos) << again;
  EXPECT_EQ(terminal->cursor(), "13,8");
  terminal->press("DC");
  terminal->type("4");
  ASSERT_TRUE(terminal->wait_for("\u2551 Point,4,Point_One")) << terminal->screen();
  terminal->press("Enter");
  ASSERT_TRUE(terminal->wait_for("\u2551 Line number 2 : Error: comma required.")) << terminal->screen();
  terminal->press("Escape");
  ASSERT_TRUE(terminal->wait_for("FG=0")) << terminal->screen();
  EXPECT_TRUE(normal_keys());

  // At "Press any key to abort." (no segments given).
  dir.write("TORVEX.CFG", "");
  terminal->type("clear");
  terminal->press("Enter");
  run("", "");
  ASSERT_TRUE(terminal->wait_for("Press any key to abort.")) << terminal->screen();
  ASSERT_TRUE(raw_keys());
  terminal->press("C-z");
  ASSERT_TRUE(terminal->wait_for("Stopped")) << terminal->screen();
  EXPECT_TRUE(normal_keys());
  terminal->type("fg; echo FG=$?");
  terminal->press("Enter");
  ASSERT_TRUE(raw_keys()) << terminal->terminal_modes();
  ASSERT_TRUE(terminal->wait_for("FG=$?\n")) << terminal->screen();
  EXPECT_TRUE(terminal->wait_for("\nPress any key to abort.")) << terminal->screen();
  terminal->type("k");
  ASSERT_TRUE(terminal->wait_for("FG=16")) << terminal->screen();
  EXPECT_NE(terminal->screen().find("Press any key to abort.\nkTorvex aborted.\nFG=16"), std::string::npos)
      << terminal->screen();
  EXPECT_TRUE(normal_keys());
}

// With LANG=C a code page 437 byte shows as one "?" cell, on the console and
// in the window, and the cursor stands on it.
TEST_F(TerminalFaults, WithoutUtf8EveryByteIsOneCell) {
  start();
  // e=1: the suspect character is reported, not replaced.
  write_query_run("Point,1,Point_One,Amsterdam,Jo\x84rg_Doe,-Unpublished-,300", "e=1\r\n");
  run("LANG=C ");
  ASSERT_TRUE(terminal->wait_for("| Line number 2 : Warning: Suspect character '?'.")) << terminal->screen();
  std::string screen = settled_screen();
  EXPECT_NE(screen.find("+=====================================================================+"), std::string::npos)
      << screen;
  EXPECT_NE(screen.find("| Jo?rg_Doe "), std::string::npos) << screen;
  EXPECT_EQ(terminal->cursor(), "9,8");
  terminal->press("DC");
  ASSERT_TRUE(terminal->wait_for("| Jorg_Doe ")) << terminal->screen();
  terminal->press("Enter");
  ASSERT_TRUE(terminal->wait_for("EXIT=0")) << terminal->screen();
  screen = terminal->screen();
  EXPECT_NE(screen.find("Line number 2 : Warning: Suspect character '?'.\n"
                        ",1,Point_One,Amsterdam,Jo?rg_Doe,-Unpublished-,300\n"
                        "                         ^\n"
                        "Line edited: Jorg_Doe\n"),
            std::string::npos)
      << screen;
  EXPECT_NE(list_text().find(",1,Point_One,Amsterdam,Jorg_Doe,"), std::string::npos) << list_text();
}

// TERM=dumb: no window, the line editor asks in plain lines.
TEST_F(TerminalFaults, DumbTerminalGetsAPlainLinePrompt) {
  start();
  run("TERM=dumb ");
  ASSERT_TRUE(terminal->wait_for("Edit line; press ENTER to accept, ESC to skip\n")) << terminal->screen();
  ASSERT_TRUE(raw_keys());
  EXPECT_NE(terminal->screen().find(std::string("Line number 2 : Error scannning number.\n"
                                                "Edit line; press ENTER to accept, ESC to skip\n") +
                                    kSegmentLine + "\n      ^\n"),
            std::string::npos)
      << terminal->screen();
  terminal->press("DC");
  terminal->type("5");
  ASSERT_TRUE(terminal->wait_for("Point,5,Point_One,Amsterdam,Jan_Jansen,-Unpublished-,300\n       ^\n"))
      << terminal->screen();
  terminal->press("Enter");
  ASSERT_TRUE(terminal->wait_for("Edit line; press ENTER to accept, ESC to skip\n,x,")) << terminal->screen();
  terminal->press("Escape");
  ASSERT_TRUE(terminal->wait_for("EXIT=0")) << terminal->screen();
  std::string screen = terminal->screen_with_colours();
  EXPECT_EQ(screen.find("\u2551"), std::string::npos) << screen;
  EXPECT_EQ(screen.find("\x1b["), std::string::npos) << screen;
}

// Output into a pipe, keys from the terminal: the window is on the terminal,
// the piped text is the console text without any terminal codes.
TEST_F(TerminalFaults, PipedOutputKeepsTheWindowOnTheTerminal) {
  start();
  run("", " | cat >out.txt; echo DONE");
  ASSERT_TRUE(terminal->wait_for("\u2551 Line number 2 : Error scannning number.")) << terminal->screen();
  ASSERT_TRUE(raw_keys());
  terminal->press("DC");
  terminal->type("6");
  ASSERT_TRUE(terminal->wait_for("\u2551 Point,6,Point_One")) << terminal->screen();
  terminal->press("Enter");
  ASSERT_TRUE(terminal->wait_for("\u2551 Line number 2 : Error: comma required.")) << terminal->screen();
  terminal->press("Escape");
  ASSERT_TRUE(terminal->wait_for("DONE")) << terminal->screen();
  std::string out = dir.read("out.txt");
  EXPECT_NE(out.find("Line edited: Point,6,Point_One,"), std::string::npos) << out;
  EXPECT_EQ(out.find('\x1b'), std::string::npos) << out;
  EXPECT_EQ(out.find('\a'), std::string::npos) << out;
  EXPECT_TRUE(normal_keys());
}

// A key of two UTF-8 bytes at "Press any key to abort." is one key: it shows
// as typed and leaves nothing for the shell.
TEST_F(TerminalFaults, Utf8KeyAtThePromptIsOneKey) {
  start();
  dir.write("TORVEX.CFG", "");
  run();
  ASSERT_TRUE(terminal->wait_for("Press any key to abort.")) << terminal->screen();
  ASSERT_TRUE(raw_keys());
  terminal->type("\u00E4");
  ASSERT_TRUE(terminal->wait_for("EXIT=16")) << terminal->screen();
  EXPECT_NE(terminal->screen().find("Press any key to abort.\n\u00E4Torvex aborted.\nEXIT=16\n$\n"),
            std::string::npos)
      << terminal->screen();
  ASSERT_TRUE(normal_keys());
  terminal->type("echo after");
  terminal->press("Enter");
  EXPECT_TRUE(terminal->wait_for("\n$ echo after\nafter\n")) << terminal->screen();
}

}  // namespace
}  // namespace torvex::testing
