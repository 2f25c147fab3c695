// What the read-back checks of the written list and difference file share:
// the switch that turns them off (report/verify_switch.h) and the way a
// failed check ends the run.
#pragma once

#include <string>

#include "report/verify_switch.h"

namespace torvex {

struct RunServices;

// Ends the run with problem 60; detail names the file and what did not match.
[[noreturn]] void fail_read_back(RunServices& ctx, const std::string& detail);

}  // namespace torvex
