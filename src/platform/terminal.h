// The terminal the program runs in: raw key input while the operator is
// asked, the editing window on the alternate screen, colours, code page 437
// characters on UTF-8 terminals and the bell. Everything here does nothing
// harmful when standard input or output is a file or a pipe.
#pragma once

#include <deque>
#include <string>
#include <string_view>

namespace torvex {

class Terminal {
 public:
  // Looks at standard input and output and at the environment (TERM and the locale).
  Terminal();
  // Puts the terminal back in its normal mode when a session is still open.
  ~Terminal();
  Terminal(const Terminal&) = delete;
  Terminal& operator=(const Terminal&) = delete;

  bool input_is_terminal() const { return input_terminal_; }
  bool output_is_terminal() const { return output_terminal_; }
  bool has_colours() const { return colours_; }

  // Keys come one by one without echo between these two calls (they nest).
  // SIGINT and SIGTERM in between put the terminal back before the program ends.
  void begin_raw_input();
  void end_raw_input();

  // Plain console output. A terminal gets bytes from 128 up as their code
  // page 437 characters when its locale is UTF-8; files and pipes get the bytes.
  void write_console(std::string_view text);

  // Shows the alternate screen with the recent console lines on it; the
  // matching close_window() brings back the screen exactly as it was.
  // Calls nest; only the outermost pair switches screens.
  void open_window();
  void close_window();
  // Writes text into screen cells (columns and rows from 1) in 16-colour
  // console colours, cut at the edge of the terminal.
  void write_cells(int column, int row, std::string_view text, int foreground, int background);
  void place_cursor(int column, int row);

  // The terminal bell, on a terminal only.
  void bell();

 private:
  void send(std::string_view bytes);
  void remember(std::string_view text);
  void read_size();

  bool input_terminal_ = false;
  bool output_terminal_ = false;
  bool colours_ = false;
  bool utf8_ = false;
  int raw_depth_ = 0;
  int window_depth_ = 0;
  int columns_ = 80;
  int rows_ = 25;
  // The last lines written to the console; the back one is the line being written.
  std::deque<std::string> recent_lines_;
  std::string out_;  // reused for every write
};

}  // namespace torvex
