// After the run: a report for every segment, as a text file, as netmail,
// or both, as the environment asked for.
#pragma once

namespace torvex {

struct RunContext;

// Reads the report settings from the environment; problem 22 for a value
// that cannot be used. Runs before any segment is read.
void start_segment_reports(RunContext& ctx);

// Writes the reports asked for; a report that cannot be written ends the
// run with problem 10.
void write_segment_reports(RunContext& ctx);

}  // namespace torvex
