// After the run: a report for every segment, as a text file, as netmail,
// or both, as the environment asked for.
#pragma once

#include <string_view>

namespace torvex {

struct RunServices;

// Writes the reports asked for; list_extension is the extension of the list
// written (its dot and day number), empty when none was. A report that
// cannot be written ends the run with problem 10.
void write_segment_reports(RunServices& ctx, std::string_view list_extension);

}  // namespace torvex
