// TORVEX_SEGMENT_AGE=<days>: the age after which a segment counts as not
// renewed. Unset or empty asks for no check.
#pragma once

namespace torvex {

struct RunServices;

constexpr const char* kSegmentAgeVariable = "TORVEX_SEGMENT_AGE";
constexpr int kSegmentAgeCeiling = 3650;

// The days the variable asks for, 0 for no check. A value that is not a
// whole number from 1 to 3650 ends the run with problem 22 naming the
// variable and its value.
int read_segment_age(RunServices& ctx);

}  // namespace torvex
