// What the read-back checks of the written list and difference file share:
// the switch that turns them off (report/verify_switch.h) and the way a
// failed check ends the run.
#pragma once

#include <string>
#include <string_view>

#include "report/verify_switch.h"

namespace torvex {

struct RunServices;

// A written file that failed its check is kept under this extension, which
// no later run takes for a list or a segment.
constexpr std::string_view kFailedFileExtension = ".BAD";

// Ends the run with problem 60; detail names the file and what did not match.
[[noreturn]] void fail_read_back(RunServices& ctx, const std::string& detail);

}  // namespace torvex
