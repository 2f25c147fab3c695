// A real terminal for black-box tests of the built program: a private tmux
// server (its own socket) running a plain shell in a directory. Keys are sent
// as an operator types them; the screen is read back as text.
#pragma once

#include <string>
#include <string_view>

#include "support/temp_dir.h"

namespace torvex::testing {

class TmuxSession {
 public:
  // Whether tmux can be run at all.
  static bool available();

  // Starts the server and a shell in dir on a UTF-8 terminal of the given
  // size; the shell's prompt is "$ ". started() tells whether that worked.
  explicit TmuxSession(const TempDir& dir, int columns = 100, int rows = 30);
  // Kills the server and everything running in it.
  ~TmuxSession();
  TmuxSession(const TmuxSession&) = delete;
  TmuxSession& operator=(const TmuxSession&) = delete;

  bool started() const { return started_; }

  // Types text literally, as keys.
  void type(std::string_view text);
  // Presses named keys (tmux key names such as "Enter", "Escape", "Home", "C-c").
  void press(std::string_view keys);

  // The visible screen, one line per row, trailing blanks cut.
  std::string screen();
  // The same with the colours as tmux shows them (SGR sequences such as "\x1b[97m").
  std::string screen_with_colours();
  // Waits up to timeout_ms for text to appear on the screen; false when it did not.
  bool wait_for(std::string_view text, int timeout_ms = 10000);
  // The terminal modes of the pane as "stty -a" shows them.
  std::string terminal_modes();
  // Changes the size of the terminal, as a user does with the window.
  void resize(int columns, int rows);
  // The cursor as "column,row", counted from 1.
  std::string cursor();

 private:
  // Runs a shell command and gives its standard output.
  std::string output_of(const std::string& command);
  std::string tmux(const std::string& arguments) const;

  const TempDir& dir_;
  std::string socket_;
  bool started_ = false;
};

// Quotes a text for the POSIX shell.
std::string shell_quote(std::string_view text);

// Whether a mode word ("icanon", "-echo") stands in stty -a output.
bool has_terminal_mode(const std::string& modes, std::string_view mode);

}  // namespace torvex::testing
