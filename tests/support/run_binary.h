// The built program run as a user runs it, through the shell.
#pragma once

#include <string>

#include "support/temp_dir.h"

namespace torvex::testing {

// Runs a shell command and returns its exit status.
int shell_status(const std::string& command);

// Runs the built program with the arguments (already quoted for the shell)
// inside dir, without input, stdout and stderr into the file "out"; returns
// the exit status.
int run_binary(const TempDir& dir, const std::string& arguments);

// The exit status of a run that runs longer than this is kTimedOut: the
// program was stopped at the limit.
constexpr int kTimedOut = 124;
// As run_binary, but stopped after the given seconds.
int run_binary_within(const TempDir& dir, const std::string& arguments, int seconds);

}  // namespace torvex::testing
