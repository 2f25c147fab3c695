// Runs the whole program in-process on the fake platform inside a temporary
// directory, as a user would run it there.
#pragma once

#include <string>
#include <vector>

#include "support/fake_platform.h"
#include "support/temp_dir.h"

namespace torvex::testing {

// Runs TORVEX with the arguments (without the program name) in dir; returns the exit status.
int run_in(const TempDir& dir, FakePlatform& platform, const std::vector<std::string>& arguments);

// The log lines of a log text without their time stamps: "# text" for "#  h:mm:ss  text".
std::string strip_log_stamps(const std::string& log);

}  // namespace torvex::testing
