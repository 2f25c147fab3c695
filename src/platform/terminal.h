// The terminal the program runs in: raw key input while the operator is
// asked, the editing window on the alternate screen, colours, code page 437
// characters on UTF-8 terminals and the bell. Everything here does nothing
// harmful when standard input or output is a file or a pipe.
//
// While keys are raw the terminal also follows the operator's terminal: a
// change of its size draws the window anew, Ctrl-Z puts the terminal back
// before the program stops and takes it again after "fg", and the signals
// that end the program put it back first.
#pragma once

#include <termios.h>

#include <cstdint>
#include <deque>
#include <string>
#include <string_view>
#include <vector>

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
  bool is_utf8() const { return utf8_; }
  // A window can be drawn: there is a screen (standard output, or the
  // controlling terminal when only the input is one) that places the cursor.
  bool window_possible() const;
  // The operator's terminal cannot place the cursor (TERM dumb or unset):
  // the editor shows itself in plain lines there.
  bool lines_only() const;

  // Keys come one by one without echo between these two calls (they nest).
  // SIGTSTP in between puts the terminal back and stops; after a stop
  // signal the run puts it back with put_back() before it ends.
  void begin_raw_input();
  void end_raw_input();
  // Closes every window and leaves raw input, however deep they nest.
  void put_back();
  // Waits up to timeout_ms (-1: forever) for a byte on standard input,
  // drawing the screen anew after a change of size or a stop meanwhile.
  // 1 when a byte can be read, 0 when none came in time, -1 on an error.
  int wait_for_input(int timeout_ms);

  // Plain console output. A terminal gets bytes from 128 up as their code
  // page 437 characters when its locale is UTF-8, else as "?"; files and
  // pipes get the bytes.
  void write_console(std::string_view text);
  // Plain lines on the operator's screen (see lines_only()).
  void write_screen_lines(std::string_view text);

  // Shows the alternate screen with the recent console lines on it; the
  // matching close_window() brings back the screen exactly as it was.
  // Calls nest; only the outermost pair switches screens. The window needs
  // a screen of columns x rows: on a smaller one the console says so once.
  void open_window(int columns, int rows);
  void close_window();
  // Writes text into screen cells (columns and rows from 1) in 16-colour
  // console colours, cut at the edge of the terminal.
  void write_cells(int column, int row, std::string_view text, int foreground, int background);
  void place_cursor(int column, int row);

  // The terminal bell, on a terminal only.
  void bell();

 private:
  // One screen cell of the window as it was written, kept for drawing anew.
  struct Cell {
    char ch = ' ';
    int8_t foreground = -1;  // -1: nothing written here
    int8_t background = 0;
  };

  void send(std::string_view bytes);
  void send_screen(std::string_view bytes);
  void remember(std::string_view text);
  // Console text and window cells as this terminal shows them.
  void append_text(std::string_view text, std::string& out) const;
  void append_cell_text(std::string_view text, std::string& out) const;
  void read_size();
  void catch_up();
  void append_background(std::string& out) const;
  void redraw_window();
  void redraw_prompt();

  bool input_terminal_ = false;
  bool output_terminal_ = false;
  int screen_fd_ = -1;        // where windows go: 1, the controlling terminal, or none
  bool own_screen_fd_ = false;
  bool full_screen_ = false;  // TERM names a terminal that places the cursor
  bool colours_ = false;
  bool utf8_ = false;
  int raw_depth_ = 0;
  int window_depth_ = 0;
  struct termios raw_modes_ {};
  bool size_note_shown_ = false;
  int columns_ = 80;
  int rows_ = 25;
  // The last lines written to the console; the back one is the line being written.
  std::deque<std::string> recent_lines_;
  // The cells written since the window opened, row by row, and the cursor.
  std::vector<std::vector<Cell>> cells_;
  int cursor_column_ = 1;
  int cursor_row_ = 1;
  std::string out_;  // reused for every write
};

// Puts the terminal modes and the main screen back; safe in a signal handler.
void restore_terminal_from_handler();

}  // namespace torvex
