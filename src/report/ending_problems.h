// The problems that can end a run: each is reported through report_fatal
// on some path, so its code is an exit status of the program (besides 0 for
// a run that completed). The manual page's and the README's lists of exit
// statuses are tested against this one. A run stopped by a signal
// (problem 69) ends by that signal, not with a code of its own.
#pragma once

#include <algorithm>
#include <array>

#include "report/problems.h"

namespace torvex {

inline constexpr std::array kProblemsThatEndTheRun = {
    Problem::log_file,             // 4
    Problem::output_file,          // 10
    Problem::bak_delete,           // 11
    Problem::bak_rename,           // 13
    Problem::read_failed,          // 14
    Problem::segment_unopened,     // 15
    Problem::no_segment,           // 16
    Problem::segment_not_found,    // 18
    Problem::directory,            // 19
    Problem::file_unopened,        // 22
    Problem::bad_option,           // 24
    Problem::unknown_variable,     // 25
    Problem::read_back_failed,     // 60
    Problem::another_run,          // 61
    Problem::segment_changed,      // 66
    Problem::old_list_failed,      // 68, in diff-only mode
    Problem::too_many_bosses,      // 95
    Problem::converter_failed,     // 96
    Problem::operator_abort,       // 97
    Problem::lists_too_different,  // 98
    Problem::no_memory,            // 99
};

// Whether a report of the problem can end the run (its code then being the
// exit status); the others are warnings or repairs.
constexpr bool problem_can_end_run(Problem problem) {
  return std::find(kProblemsThatEndTheRun.begin(), kProblemsThatEndTheRun.end(), problem) !=
         kProblemsThatEndTheRun.end();
}

}  // namespace torvex
