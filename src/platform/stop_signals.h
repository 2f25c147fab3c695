// The stop signals of a run: SIGTERM (cron and systemd stopping a job),
// SIGINT, SIGHUP and SIGQUIT. Their handler only notes the first one; the
// run stops at its next line read or written, cleans up and then ends by
// that signal. A second one during the clean-up ends the process at once.
#pragma once

#include <string>

namespace torvex {

// Installs the handler for each stop signal that is not ignored (a program
// started under nohup keeps ignoring SIGHUP). Blocking waits are not
// restarted after the signal, so that they notice it.
void install_stop_handlers();
// The noted signal, 0 while none arrived or after the clean-up began.
int noted_stop_signal();
// From now on a stop signal ends the process at once.
void begin_stop_cleanup_now();
// Stop signals wait between hold and release (calls nest).
void hold_stop_signals();
void release_stop_signals();
// Ends the process by the signal with its default action.
[[noreturn]] void die_of_signal(int number);
// "SIGTERM" for SIGTERM, "signal N" for another.
std::string name_of_signal(int number);

}  // namespace torvex
