// The difference file in the nodelist difference format: the commands that
// turn the previous list into the new one.
#pragma once

namespace torvex {

struct ListState;
struct RunServices;

// Compares the old list with the new one and writes the difference file;
// logs why when none can be made. Closes the phone list file at its end.
// Fatal problems: 22 (a file cannot be opened), 98 (a changed block longer
// than the window), 99 (no room for the window).
void write_difference_file(RunServices& ctx, ListState& list);

}  // namespace torvex
