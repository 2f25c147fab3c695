// Input file resolution: configured names become the newest numbered files,
// wildcard segment names expand into the segment list.
#pragma once

#include <string>
#include <string_view>

#include "files/file_search.h"
#include "report/problems.h"

namespace torvex {

struct RunServices;

// The longest path the search patterns and resolved names may have; a
// longer pattern finds nothing.
constexpr size_t kMaxPathLength = 79;
// A list older than this many days asks the operator before it is used.
constexpr int kMaxListAgeDays = 8;

// Turns the configured name into the file to read (see the input file rules).
// On success name holds the path. When nothing is found the run ends with the
// missing problem; without one, name is emptied and out holds the searched pattern.
// listings (when given) keeps the directory listings for the next names; a
// file named passed_over (no directory) is never taken.
void resolve_input_file(RunServices& ctx, std::string& out, std::string& name, std::string_view default_base,
                        std::string_view default_ext, std::optional<Problem> missing, bool age_check,
                        DirectoryListings* listings = nullptr, std::string_view passed_over = {});

// Warns about a file older than the age limit and asks whether to go on;
// ends the run with problem 97 unless the operator confirms, and with
// problem 14 when the file's time cannot be read.
void check_file_age(RunServices& ctx, const std::string& path);

// Appends every file matching a segment pattern to the segment list.
void expand_segment_wildcards(RunServices& ctx, const std::string& pattern);

// -1 when a is missing or older than b, 0 when equally old, 1 when a is newer.
// Ends the run with problem 14 when a time cannot be read or b is missing.
int compare_file_times(RunServices& ctx, const std::string& a, const std::string& b);

}  // namespace torvex
