/*
 * Notes the first stop signal in a process-wide flag that the run polls, until the clean-up flag
 * makes a further signal deadly. Installing the handlers clears both flags, so it has to come
 * before the clean-up begins. Holding blocks the signals under a nesting count, and the outermost
 * release restores the earlier mask.
 */
#include "platform/stop_signals.h"

#include <signal.h>
#include <unistd.h>

#include "platform/terminal.h"

namespace torvex {
namespace {

constexpr int kStopSignals[] = {SIGTERM, SIGINT, SIGHUP, SIGQUIT};

// What the handler shares with the run: a handler can reach nothing else.
volatile sig_atomic_t noted_signal = 0;
volatile sig_atomic_t cleaning_up = 0;
int hold_depth = 0;
sigset_t held_mask;

extern "C" void note_stop_signal(int number) {
  if (cleaning_up) {
    // The signal is blocked while its own handler runs, so the raise below takes effect on return,
    // with the default action.
    restore_terminal_from_handler();
    ::signal(number, SIG_DFL);
    ::raise(number);
    return;
  }
  if (noted_signal == 0) noted_signal = number;
}

sigset_t stop_set() {
  sigset_t set;
  ::sigemptyset(&set);
  for (int number : kStopSignals) ::sigaddset(&set, number);
  return set;
}

}  // namespace

void install_stop_handlers() {
  noted_signal = 0;
  cleaning_up = 0;
  for (int number : kStopSignals) {
    struct sigaction previous {};
    if (::sigaction(number, nullptr, &previous) != 0 || previous.sa_handler == SIG_IGN) continue;
    struct sigaction action {};
    action.sa_handler = note_stop_signal;
    ::sigemptyset(&action.sa_mask);
    action.sa_flags = 0;  // no SA_RESTART: a wait for a key or a child ends with EINTR
    ::sigaction(number, &action, nullptr);
  }
}

// Zero during clean-up keeps Terminal::wait_for_input() from giving up at once over the signal
// already noted.
int noted_stop_signal() { return cleaning_up ? 0 : static_cast<int>(noted_signal); }

void begin_stop_cleanup_now() { cleaning_up = 1; }

void hold_stop_signals() {
  if (hold_depth++ > 0) return;
  sigset_t set = stop_set();
  ::sigprocmask(SIG_BLOCK, &set, &held_mask);
}

void release_stop_signals() {
  if (hold_depth == 0 || --hold_depth > 0) return;
  ::sigprocmask(SIG_SETMASK, &held_mask, nullptr);
}

void die_of_signal(int number) {
  ::signal(number, SIG_DFL);
  // A blocked signal would stay pending after raise(), so it is unblocked first. The exit status,
  // 143 for SIGTERM (128 + 15), is the fallback if raise() returns.
  sigset_t set;
  ::sigemptyset(&set);
  ::sigaddset(&set, number);
  ::sigprocmask(SIG_UNBLOCK, &set, nullptr);
  ::raise(number);
  ::_exit(128 + number);
}

std::string name_of_signal(int number) {
  switch (number) {
    case SIGTERM: return "SIGTERM";
    case SIGINT: return "SIGINT";
    case SIGHUP: return "SIGHUP";
    case SIGQUIT: return "SIGQUIT";
  }
  return "signal " + std::to_string(number);
}

}  // namespace torvex
