// The warning for a segment whose boss has not sent a new one for longer
// than the keeper allows.
#pragma once

#include <string>

namespace torvex {

struct RunServices;

// Reports problem 70 with the segment's name and date when its modification
// date lies more than age_days calendar days before today (both local
// dates). age_days 0 checks nothing.
void check_segment_renewal(RunServices& ctx, const std::string& path, int age_days);

}  // namespace torvex
