/*
 * Drives a terminal by running tmux commands through std::system. The constructor starts a
 * detached session named torvex and waits for the prompt; later calls send keys to it or read its
 * state, with output passing through a file in the test's directory. Sending keys does not wait
 * for their effect, so wait_for has to come before anything that relies on the screen.
 */
#include "support/tmux_session.h"

#include <chrono>
#include <cstdlib>
#include <sstream>
#include <thread>

namespace torvex::testing {
namespace {

constexpr int kPollMs = 50;

}  // namespace

// A quote cannot be escaped inside single quotes, so the text is closed, \' is added and it is
// reopened: it's becomes 'it'\''s'.
std::string shell_quote(std::string_view text) {
  std::string quoted = "'";
  for (char c : text) {
    if (c == '\'') {
      quoted += "'\\''";
    } else {
      quoted += c;
    }
  }
  return quoted + "'";
}

// Compares whole words, so "icanon" is not found in "-icanon"; the ';' that stty prints after some
// settings is cut first.
bool has_terminal_mode(const std::string& modes, std::string_view mode) {
  std::istringstream words(modes);
  std::string word;
  while (words >> word) {
    if (!word.empty() && word.back() == ';') word.pop_back();
    if (word == mode) return true;
  }
  return false;
}

bool TmuxSession::available() { return std::system("tmux -V >/dev/null 2>&1") == 0; }

// dir is kept by reference and must outlive the session. Its random name also serves as the socket
// name, which keeps the servers of parallel tests apart.
TmuxSession::TmuxSession(const TempDir& dir, int columns, int rows)
    : dir_(dir), socket_(dir.path().filename().string()) {
  // A shell without the user's start-up files, on a terminal tmux describes as "screen".
  std::string shell = "env -i PATH=/usr/bin:/bin HOME=" + shell_quote(dir.path().string()) +
                      " TERM=screen LANG=C.UTF-8 PS1='$ ' sh";
  // The shell command is quoted a second time because it is one argument here and is parsed again
  // when tmux starts it.
  std::string command = tmux("new-session -d -s torvex -x " + std::to_string(columns) + " -y " +
                             std::to_string(rows) + " -c " + shell_quote(dir.path().string()) + " " +
                             shell_quote(shell));
  started_ = std::system(command.c_str()) == 0 && wait_for("$");
}

TmuxSession::~TmuxSession() {
  std::string command = tmux("kill-server") + " >/dev/null 2>&1";
  int ignored = std::system(command.c_str());
  (void)ignored;
}

std::string TmuxSession::tmux(const std::string& arguments) const {
  return "tmux -L " + shell_quote(socket_) + " -f /dev/null " + arguments;
}

std::string TmuxSession::output_of(const std::string& command) {
  std::string file = dir_.file(".tmux-output");
  std::string redirected = command + " >" + shell_quote(file) + " 2>/dev/null";
  if (std::system(redirected.c_str()) != 0) return "";
  return dir_.read(".tmux-output");
}

void TmuxSession::type(std::string_view text) {
  // -l sends the text literally instead of as key names, and -- lets it begin with a dash.
  std::string command = tmux("send-keys -t torvex -l -- " + shell_quote(text));
  int ignored = std::system(command.c_str());
  (void)ignored;
}

void TmuxSession::press(std::string_view keys) {
  // Left unquoted so that "Escape Enter" splits into two keys.
  std::string command = tmux("send-keys -t torvex " + std::string(keys));
  int ignored = std::system(command.c_str());
  (void)ignored;
}

std::string TmuxSession::screen() { return output_of(tmux("capture-pane -p -t torvex")); }

std::string TmuxSession::screen_with_colours() { return output_of(tmux("capture-pane -e -p -t torvex")); }

bool TmuxSession::wait_for(std::string_view text, int timeout_ms) {
  // Looks before sleeping, so a timeout of 0 still checks once; time spent capturing is not
  // counted.
  for (int waited = 0; waited <= timeout_ms; waited += kPollMs) {
    if (screen().find(text) != std::string::npos) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(kPollMs));
  }
  return false;
}

std::string TmuxSession::terminal_modes() {
  std::string tty = output_of(tmux("display-message -p -t torvex '#{pane_tty}'"));
  while (!tty.empty() && (tty.back() == '\n' || tty.back() == '\r')) tty.pop_back();
  if (tty.empty()) return "";
  return output_of("stty -a -F " + shell_quote(tty));
}

void TmuxSession::resize(int columns, int rows) {
  std::string command =
      tmux("resize-window -t torvex -x " + std::to_string(columns) + " -y " + std::to_string(rows));
  int ignored = std::system(command.c_str());
  (void)ignored;
}

std::string TmuxSession::cursor() {
  std::string at = output_of(tmux("display-message -p -t torvex '#{e|+:#{cursor_x},1},#{e|+:#{cursor_y},1}'"));
  while (!at.empty() && at.back() == '\n') at.pop_back();
  return at;
}

}  // namespace torvex::testing
