// Input file resolution: configured names become the newest numbered files,
// wildcard segment names expand into the segment list.
#pragma once

#include <string>
#include <string_view>

namespace torvex {

struct RunContext;

// Turns the configured name into the file to read (see the input file rules).
// On success name holds the path; when nothing is found and problem is 0,
// name is emptied and out holds the searched pattern; otherwise the run ends
// with the problem.
void resolve_input_file(RunContext& ctx, std::string& out, std::string& name, std::string_view default_base,
                        std::string_view default_ext, int problem, bool age_check);

// Appends every file matching a segment pattern to the segment list.
void expand_segment_wildcards(RunContext& ctx, const std::string& pattern);

// -1 when a is missing or older than b, 0 when equally old, 1 when a is newer.
int compare_file_times(RunContext& ctx, const std::string& a, const std::string& b);

}  // namespace torvex
