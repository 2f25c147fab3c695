// The difference file in the nodelist difference format: the commands that
// turn the previous list into the new one.
#pragma once

#include <string>

namespace torvex {

struct ListState;
struct RunServices;

// Compares the old list with the new one and writes the difference file
// under a temporary name, checks it and puts it under its name; logs why
// when none can be made. Fatal problems: 22 (a file cannot be opened), 98 (a
// changed block longer than the window), 99 (no room for the window), 10 (it
// cannot be written), 60 (it failed its check).
void write_difference_file(RunServices& ctx, ListState& list);

// Checks the header checksum of the old list (whatever TORVEX_VERIFY says):
// one that fails is reported as problem 68, fatal in diff-only mode, and
// marked in the list state. A missing old list is no failure.
bool old_list_passes_check(RunServices& ctx, ListState& list, const std::string& old_list);

}  // namespace torvex
