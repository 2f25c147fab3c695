// The program entry: one run from the banner to the exit status.
#pragma once

#include <string>
#include <vector>

#include "platform/platform.h"

namespace torvex {

// Runs the program with the command line args (args[0] is the program's
// name) and returns the exit status: 0, or the code of the fatal problem.
int run_torvex(Platform& platform, const std::vector<std::string>& args);

}  // namespace torvex
