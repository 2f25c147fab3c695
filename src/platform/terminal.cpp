#include "platform/terminal.h"

#include <signal.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>

#include "platform/cp437.h"
#include "platform/terminal_codes.h"

namespace torvex {
namespace {

constexpr size_t kRecentLines = 200;       // more than any terminal is high
constexpr size_t kRecentLineLength = 512;  // more than any terminal is wide
constexpr char kEnterAlternateScreen[] = "\x1b[?1049h\x1b[0m\x1b[H\x1b[2J";
constexpr char kLeaveAlternateScreen[] = "\x1b[0m\x1b[?1049l";
constexpr char kNormalAttributes[] = "\x1b[0m";

// What a signal handler needs to put the terminal back before the program
// ends: the terminal modes from before raw input, and whether raw input or
// the alternate screen are on. The only state outside a run, because a
// handler can reach nothing else.
struct TerminalRestore {
  struct termios saved;
  volatile sig_atomic_t raw;
  volatile sig_atomic_t alternate_screen;
  struct sigaction previous_interrupt;
  struct sigaction previous_terminate;
  bool interrupt_handled;
  bool terminate_handled;
};
TerminalRestore terminal_restore{};

extern "C" void restore_terminal_on_signal(int signal_number) {
  if (terminal_restore.alternate_screen) {
    ssize_t ignored = ::write(1, kLeaveAlternateScreen, sizeof kLeaveAlternateScreen - 1);
    (void)ignored;
  }
  if (terminal_restore.raw) ::tcsetattr(0, TCSANOW, &terminal_restore.saved);
  // Die of the signal as the program would have without the handler.
  ::signal(signal_number, SIG_DFL);
  ::raise(signal_number);
}

// Installs the restoring handler unless the signal is ignored (as for a
// program started in the background); true when it was installed.
bool handle_signal(int signal_number, struct sigaction* previous) {
  if (::sigaction(signal_number, nullptr, previous) != 0 || previous->sa_handler == SIG_IGN) return false;
  struct sigaction action {};
  action.sa_handler = restore_terminal_on_signal;
  ::sigemptyset(&action.sa_mask);
  return ::sigaction(signal_number, &action, nullptr) == 0;
}

std::string_view environment_text(const char* name) {
  const char* value = std::getenv(name);
  return value == nullptr ? std::string_view() : std::string_view(value);
}

}  // namespace

Terminal::Terminal() {
  input_terminal_ = ::isatty(0) == 1;
  output_terminal_ = ::isatty(1) == 1;
  colours_ = terminal_has_colours(environment_text("TERM"));
  utf8_ = locale_is_utf8(environment_text("LC_ALL"), environment_text("LC_CTYPE"), environment_text("LANG"));
  recent_lines_.emplace_back();
}

Terminal::~Terminal() {
  if (window_depth_ > 0) {
    window_depth_ = 1;
    close_window();
  }
  if (raw_depth_ > 0) {
    raw_depth_ = 1;
    end_raw_input();
  }
}

void Terminal::begin_raw_input() {
  if (!input_terminal_ || raw_depth_++ > 0) return;
  struct termios modes;
  if (::tcgetattr(0, &modes) != 0) return;
  terminal_restore.saved = modes;
  terminal_restore.interrupt_handled = handle_signal(SIGINT, &terminal_restore.previous_interrupt);
  terminal_restore.terminate_handled = handle_signal(SIGTERM, &terminal_restore.previous_terminate);
  terminal_restore.raw = 1;
  // No line editing and no echo; Ctrl-C still interrupts, output is unchanged.
  modes.c_lflag &= static_cast<tcflag_t>(~(ICANON | ECHO));
  modes.c_cc[VMIN] = 1;
  modes.c_cc[VTIME] = 0;
  ::tcsetattr(0, TCSANOW, &modes);
}

void Terminal::end_raw_input() {
  if (!input_terminal_ || raw_depth_ == 0 || --raw_depth_ > 0) return;
  if (!terminal_restore.raw) return;
  ::tcsetattr(0, TCSANOW, &terminal_restore.saved);
  terminal_restore.raw = 0;
  if (terminal_restore.interrupt_handled) ::sigaction(SIGINT, &terminal_restore.previous_interrupt, nullptr);
  if (terminal_restore.terminate_handled) ::sigaction(SIGTERM, &terminal_restore.previous_terminate, nullptr);
  terminal_restore.interrupt_handled = false;
  terminal_restore.terminate_handled = false;
}

void Terminal::send(std::string_view bytes) {
  std::fwrite(bytes.data(), 1, bytes.size(), stdout);
  std::fflush(stdout);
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

void Terminal::write_console(std::string_view text) {
  if (!output_terminal_) {
    send(text);
    return;
  }
  remember(text);
  if (!utf8_) {
    send(text);
    return;
  }
  out_.clear();
  append_cp437_as_utf8(text, out_);
  send(out_);
}

void Terminal::read_size() {
  struct winsize size {};
  if (::ioctl(1, TIOCGWINSZ, &size) == 0 && size.ws_col > 0 && size.ws_row > 0) {
    columns_ = size.ws_col;
    rows_ = size.ws_row;
  }
}

void Terminal::open_window() {
  if (!output_terminal_ || window_depth_++ > 0) return;
  read_size();
  out_ = kEnterAlternateScreen;
  // Lay the recent lines out as a scrolling console shows them: from the top
  // while they fit, else the newest at the bottom.
  size_t shown = recent_lines_.size() < static_cast<size_t>(rows_) ? recent_lines_.size() : static_cast<size_t>(rows_);
  size_t first = recent_lines_.size() - shown;
  for (size_t i = 0; i < shown; ++i) {
    const std::string& line = recent_lines_[first + i];
    out_ += cursor_position_sequence(1, static_cast<int>(i) + 1);
    append_screen_text(std::string_view(line).substr(0, static_cast<size_t>(columns_)), utf8_, out_);
  }
  terminal_restore.alternate_screen = 1;
  send(out_);
}

void Terminal::close_window() {
  if (!output_terminal_ || window_depth_ == 0 || --window_depth_ > 0) return;
  send(kLeaveAlternateScreen);
  terminal_restore.alternate_screen = 0;
}

void Terminal::write_cells(int column, int row, std::string_view text, int foreground, int background) {
  if (!output_terminal_ || row < 1 || row > rows_ || column > columns_) return;
  if (column < 1) {
    size_t skipped = static_cast<size_t>(1 - column);
    if (skipped >= text.size()) return;
    text.remove_prefix(skipped);
    column = 1;
  }
  text = text.substr(0, static_cast<size_t>(columns_ - column + 1));
  out_ = cursor_position_sequence(column, row);
  out_ += ansi_colour_sequence(foreground, background);
  append_screen_text(text, utf8_, out_);
  out_ += kNormalAttributes;
  send(out_);
}

void Terminal::place_cursor(int column, int row) {
  if (output_terminal_) send(cursor_position_sequence(column, row));
}

void Terminal::bell() {
  if (output_terminal_) send("\a");
}

}  // namespace torvex
