#include "platform/terminal.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>

#include "platform/cp437.h"
#include "platform/stop_signals.h"
#include "platform/terminal_codes.h"

namespace torvex {
namespace {

constexpr size_t kRecentLines = 200;       // more than any terminal is high
constexpr size_t kRecentLineLength = 512;  // more than any terminal is wide
constexpr char kEnterAlternateScreen[] = "\x1b[?1049h\x1b[0m\x1b[H\x1b[2J";
constexpr char kLeaveAlternateScreen[] = "\x1b[0m\x1b[?1049l";
constexpr char kClearScreen[] = "\x1b[0m\x1b[H\x1b[2J";
constexpr char kNormalAttributes[] = "\x1b[0m";
constexpr char kClearToLineEnd[] = "\x1b[K";

enum class SignalUse { stops, redraws };
struct HandledSignal {
  int number;
  SignalUse use;
  struct sigaction previous;
  bool installed;
};

// What a signal handler needs to put the terminal back: the terminal modes
// from before raw input, whether raw input or the alternate screen are on,
// where the screen is, and what happened since the program last looked.
// The only state outside a run, because a handler can reach nothing else.
struct TerminalRestore {
  struct termios saved;
  volatile sig_atomic_t raw;
  volatile sig_atomic_t alternate_screen;
  volatile sig_atomic_t screen_fd;
  volatile sig_atomic_t continued;  // the program was stopped and goes on
  volatile sig_atomic_t resized;
  HandledSignal signals[3];
};
// The signals that end the run are the stop handlers' (stop_signals.cpp):
// the run cleans up, puts the terminal back and then ends.
TerminalRestore terminal_restore{{},
                                  0,
                                  0,
                                  -1,
                                  0,
                                  0,
                                  {{SIGTSTP, SignalUse::stops, {}, false},
                                   {SIGCONT, SignalUse::redraws, {}, false},
                                   {SIGWINCH, SignalUse::redraws, {}, false}}};

void put_terminal_back() {
  int fd = terminal_restore.screen_fd;
  if (terminal_restore.alternate_screen && fd >= 0) {
    ssize_t ignored = ::write(fd, kLeaveAlternateScreen, sizeof kLeaveAlternateScreen - 1);
    (void)ignored;
  }
  if (terminal_restore.raw) ::tcsetattr(0, TCSANOW, &terminal_restore.saved);
}

extern "C" void note_signal(int signal_number) {
  if (signal_number == SIGCONT) terminal_restore.continued = 1;
  if (signal_number == SIGWINCH) terminal_restore.resized = 1;
}

extern "C" void stop_on_signal(int signal_number) {
  int saved_errno = errno;
  put_terminal_back();
  // Stop as the program would have without the handler; "fg" goes on here.
  struct sigaction ours {};
  ::sigaction(signal_number, nullptr, &ours);
  ::signal(signal_number, SIG_DFL);
  sigset_t stop;
  ::sigemptyset(&stop);
  ::sigaddset(&stop, signal_number);
  ::sigprocmask(SIG_UNBLOCK, &stop, nullptr);
  ::raise(signal_number);
  ::sigaction(signal_number, &ours, nullptr);
  terminal_restore.continued = 1;
  errno = saved_errno;
}

// Installs the handler of each signal unless the signal is ignored (as for
// a program started in the background or under nohup).
void handle_signals() {
  for (HandledSignal& s : terminal_restore.signals) {
    s.installed = false;
    if (::sigaction(s.number, nullptr, &s.previous) != 0 || s.previous.sa_handler == SIG_IGN) continue;
    struct sigaction action {};
    action.sa_handler = s.use == SignalUse::stops ? stop_on_signal : note_signal;
    ::sigemptyset(&action.sa_mask);
    s.installed = ::sigaction(s.number, &action, nullptr) == 0;
  }
}

void release_signals() {
  for (HandledSignal& s : terminal_restore.signals) {
    if (s.installed) ::sigaction(s.number, &s.previous, nullptr);
    s.installed = false;
  }
}

std::string_view environment_text(const char* name) {
  const char* value = std::getenv(name);
  return value == nullptr ? std::string_view() : std::string_view(value);
}

void write_all(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    ssize_t n = ::write(fd, bytes.data(), bytes.size());
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return;
    bytes.remove_prefix(static_cast<size_t>(n));
  }
}

}  // namespace

Terminal::Terminal() {
  input_terminal_ = ::isatty(0) == 1;
  output_terminal_ = ::isatty(1) == 1;
  std::string_view term = environment_text("TERM");
  colours_ = terminal_has_colours(term);
  full_screen_ = terminal_has_colours(term);  // the same terminals place the cursor
  utf8_ = locale_is_utf8(environment_text("LC_ALL"), environment_text("LC_CTYPE"), environment_text("LANG"));
  if (output_terminal_) {
    screen_fd_ = 1;
  } else if (input_terminal_) {
    // Output into a pipe or a file: the operator watches the controlling terminal.
    screen_fd_ = ::open("/dev/tty", O_WRONLY | O_NOCTTY | O_CLOEXEC);
    own_screen_fd_ = screen_fd_ >= 0;
  }
  recent_lines_.emplace_back();
}

void restore_terminal_from_handler() { put_terminal_back(); }

Terminal::~Terminal() {
  put_back();
  if (own_screen_fd_) ::close(screen_fd_);
}

void Terminal::put_back() {
  if (window_depth_ > 0) {
    window_depth_ = 1;
    close_window();
  }
  if (raw_depth_ > 0) {
    raw_depth_ = 1;
    end_raw_input();
  }
}

bool Terminal::window_possible() const {
  // Input that is no terminal keeps the window wherever standard output is one.
  return screen_fd_ >= 0 && (full_screen_ || !input_terminal_);
}

bool Terminal::lines_only() const { return screen_fd_ >= 0 && input_terminal_ && !full_screen_; }

void Terminal::begin_raw_input() {
  if (!input_terminal_ || raw_depth_++ > 0) return;
  struct termios modes;
  if (::tcgetattr(0, &modes) != 0) return;
  terminal_restore.saved = modes;
  terminal_restore.screen_fd = screen_fd_;
  terminal_restore.continued = 0;
  terminal_restore.resized = 0;
  handle_signals();
  terminal_restore.raw = 1;
  // No line editing and no echo; Ctrl-C still interrupts, output is unchanged.
  modes.c_lflag &= static_cast<tcflag_t>(~(ICANON | ECHO));
  modes.c_cc[VMIN] = 1;
  modes.c_cc[VTIME] = 0;
  raw_modes_ = modes;
  ::tcsetattr(0, TCSANOW, &modes);
}

void Terminal::end_raw_input() {
  if (!input_terminal_ || raw_depth_ == 0 || --raw_depth_ > 0) return;
  if (!terminal_restore.raw) return;
  ::tcsetattr(0, TCSANOW, &terminal_restore.saved);
  terminal_restore.raw = 0;
  release_signals();
}

int Terminal::wait_for_input(int timeout_ms) {
  struct pollfd input = {0, POLLIN, 0};
  // The signals the wait must notice are let in only while waiting, so that
  // none comes between looking at them and the wait: a stop signal always,
  // and in raw input those that ask for a new drawing.
  sigset_t blocked, previous, waiting;
  ::sigemptyset(&blocked);
  for (int number : {SIGTERM, SIGINT, SIGHUP, SIGQUIT}) ::sigaddset(&blocked, number);
  if (raw_depth_ > 0) {
    ::sigaddset(&blocked, SIGCONT);
    ::sigaddset(&blocked, SIGWINCH);
  }
  ::sigprocmask(SIG_BLOCK, &blocked, &previous);
  waiting = previous;
  for (int number : {SIGTERM, SIGINT, SIGHUP, SIGQUIT, SIGCONT, SIGWINCH}) {
    if (::sigismember(&blocked, number)) ::sigdelset(&waiting, number);
  }
  struct timespec limit = {timeout_ms / 1000, (timeout_ms % 1000) * 1000000L};
  int result;
  for (;;) {
    if (raw_depth_ > 0) catch_up();
    if (noted_stop_signal() != 0) {
      result = 0;
      break;
    }
    int ready = ::ppoll(&input, 1, timeout_ms < 0 ? nullptr : &limit, &waiting);
    if (ready >= 0 || errno != EINTR) {
      result = ready == 0 ? 0 : 1;  // an error shows when the byte is read
      break;
    }
    if (timeout_ms >= 0 && noted_stop_signal() == 0) {
      if (raw_depth_ > 0) catch_up();
      result = 0;
      break;
    }
  }
  ::sigprocmask(SIG_SETMASK, &previous, nullptr);
  return result;
}

void Terminal::catch_up() {
  if (terminal_restore.continued) {
    terminal_restore.continued = 0;
    terminal_restore.resized = 0;
    if (raw_depth_ > 0 && terminal_restore.raw) ::tcsetattr(0, TCSANOW, &raw_modes_);
    if (window_depth_ > 0) {
      send_screen(kEnterAlternateScreen);
      terminal_restore.alternate_screen = 1;
      redraw_window();
    } else if (raw_depth_ > 0) {
      redraw_prompt();
    }
  }
  if (terminal_restore.resized) {
    terminal_restore.resized = 0;
    if (window_depth_ > 0) redraw_window();
  }
}

void Terminal::send(std::string_view bytes) {
  std::fwrite(bytes.data(), 1, bytes.size(), stdout);
  std::fflush(stdout);
}

void Terminal::send_screen(std::string_view bytes) {
  if (screen_fd_ == 1) {
    send(bytes);
  } else if (screen_fd_ >= 0) {
    write_all(screen_fd_, bytes);
  }
}

void Terminal::remember(std::string_view text) {
  for (char c : text) {
    if (c == '\n') {
      if (recent_lines_.size() == kRecentLines) {
        recent_lines_.front().clear();
        recent_lines_.push_back(std::move(recent_lines_.front()));
        recent_lines_.pop_front();
      } else {
        recent_lines_.emplace_back();
      }
    } else if (c == '\r') {
      recent_lines_.back().clear();
    } else if (recent_lines_.back().size() < kRecentLineLength) {
      recent_lines_.back() += c;
    }
  }
}

void Terminal::append_text(std::string_view text, std::string& out) const {
  if (utf8_) {
    append_cp437_as_utf8(text, out);
  } else {
    append_ascii_console_text(text, out);
  }
}

void Terminal::append_cell_text(std::string_view text, std::string& out) const {
  if (utf8_) {
    append_screen_text(text, true, out);
  } else {
    append_ascii_screen_text(text, out);
  }
}

void Terminal::write_console(std::string_view text) {
  if (screen_fd_ >= 0) remember(text);
  if (!output_terminal_) {
    send(text);
    return;
  }
  out_.clear();
  append_text(text, out_);
  send(out_);
}

void Terminal::write_screen_lines(std::string_view text) {
  if (output_terminal_) {
    write_console(text);
    return;
  }
  out_.clear();
  append_text(text, out_);
  send_screen(out_);
}

void Terminal::redraw_prompt() {
  // After "fg" the shell has written over the line being asked.
  if (!output_terminal_) return;
  // A prompt ends its line ("Press any key to abort.") or waits on it ("(Y/N) ").
  bool line_ended = recent_lines_.back().empty() && recent_lines_.size() > 1;
  // The line is taken by reference before out_ is touched: assigning a literal
  // first makes optimised builds warn about an overlap that cannot happen.
  const std::string& asked = recent_lines_[recent_lines_.size() - (line_ended ? 2 : 1)];
  out_.assign(1, '\r');
  append_text(asked, out_);
  if (full_screen_) out_ += kClearToLineEnd;
  if (line_ended) out_ += '\n';
  send(out_);
}

void Terminal::read_size() {
  struct winsize size {};
  if (::ioctl(screen_fd_, TIOCGWINSZ, &size) == 0 && size.ws_col > 0 && size.ws_row > 0) {
    columns_ = size.ws_col;
    rows_ = size.ws_row;
  }
}

void Terminal::append_background(std::string& out) const {
  // Lay the recent lines out as a scrolling console shows them: from the top
  // while they fit, else the newest at the bottom.
  size_t shown = recent_lines_.size() < static_cast<size_t>(rows_) ? recent_lines_.size() : static_cast<size_t>(rows_);
  size_t first = recent_lines_.size() - shown;
  for (size_t i = 0; i < shown; ++i) {
    const std::string& line = recent_lines_[first + i];
    out += cursor_position_sequence(1, static_cast<int>(i) + 1);
    append_cell_text(std::string_view(line).substr(0, static_cast<size_t>(columns_)), out);
  }
}

void Terminal::open_window(int columns, int rows) {
  if (screen_fd_ < 0 || window_depth_++ > 0) return;
  read_size();
  if ((columns_ < columns || rows_ < rows) && !size_note_shown_ && input_terminal_) {
    size_note_shown_ = true;
    write_console(window_size_note(columns, rows));
  }
  cells_.clear();
  out_ = kEnterAlternateScreen;
  append_background(out_);
  terminal_restore.alternate_screen = 1;
  send_screen(out_);
}

void Terminal::close_window() {
  if (screen_fd_ < 0 || window_depth_ == 0 || --window_depth_ > 0) return;
  send_screen(kLeaveAlternateScreen);
  terminal_restore.alternate_screen = 0;
  cells_.clear();
}

void Terminal::redraw_window() {
  read_size();
  out_ = kClearScreen;
  append_background(out_);
  std::string run;
  for (size_t r = 0; r < cells_.size() && r < static_cast<size_t>(rows_); ++r) {
    const std::vector<Cell>& row = cells_[r];
    size_t width = row.size() < static_cast<size_t>(columns_) ? row.size() : static_cast<size_t>(columns_);
    // Runs of written cells in one colour, each sent at its place.
    for (size_t c = 0; c < width;) {
      if (row[c].foreground < 0) {
        ++c;
        continue;
      }
      size_t end = c;
      run.clear();
      while (end < width && row[end].foreground == row[c].foreground && row[end].background == row[c].background) {
        run += row[end++].ch;
      }
      out_ += cursor_position_sequence(static_cast<int>(c) + 1, static_cast<int>(r) + 1);
      out_ += ansi_colour_sequence(row[c].foreground, row[c].background);
      append_cell_text(run, out_);
      out_ += kNormalAttributes;
      c = end;
    }
  }
  out_ += cursor_position_sequence(std::min(cursor_column_, columns_), std::min(cursor_row_, rows_));
  send_screen(out_);
}

void Terminal::write_cells(int column, int row, std::string_view text, int foreground, int background) {
  if (screen_fd_ < 0 || row < 1) return;
  catch_up();
  // Keep what the window holds, also beyond the edge, for drawing it anew.
  if (window_depth_ > 0 && row <= static_cast<int>(kRecentLines)) {
    if (cells_.size() < static_cast<size_t>(row)) cells_.resize(static_cast<size_t>(row));
    std::vector<Cell>& cells = cells_[static_cast<size_t>(row) - 1];
    for (size_t i = 0; i < text.size(); ++i) {
      int at = column + static_cast<int>(i);
      if (at < 1 || at > static_cast<int>(kRecentLineLength)) continue;
      if (cells.size() < static_cast<size_t>(at)) cells.resize(static_cast<size_t>(at));
      cells[static_cast<size_t>(at) - 1] = {text[i], static_cast<int8_t>(foreground & 15),
                                             static_cast<int8_t>(background & 15)};
    }
  }
  if (row > rows_ || column > columns_) return;
  if (column < 1) {
    size_t skipped = static_cast<size_t>(1 - column);
    if (skipped >= text.size()) return;
    text.remove_prefix(skipped);
    column = 1;
  }
  text = text.substr(0, static_cast<size_t>(columns_ - column + 1));
  out_ = cursor_position_sequence(column, row);
  out_ += ansi_colour_sequence(foreground, background);
  append_cell_text(text, out_);
  out_ += kNormalAttributes;
  send_screen(out_);
}

void Terminal::place_cursor(int column, int row) {
  if (screen_fd_ < 0) return;
  catch_up();
  cursor_column_ = column;
  cursor_row_ = row;
  // Past the edge the cursor stands at the edge, never on the next line.
  send_screen(cursor_position_sequence(std::min(column, columns_), std::min(row, rows_)));
}

void Terminal::bell() {
  if (screen_fd_ >= 0) send_screen("\a");
}

}  // namespace torvex
