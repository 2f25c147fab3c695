// The commands of the difference file: copy phases over equal lines and
// lookaheads over changed blocks, until both lists are used up.
#pragma once

#include <cstdint>

#include "diff/diff_window.h"
#include "platform/text_file.h"

namespace torvex {

struct RunServices;

// Writes the commands that turn the rest of old_list into the rest of
// new_list, both positioned after their first line. A changed block longer
// than the window ends the run with problem 98.
void write_difference_commands(RunServices& ctx, TextFile& old_list, TextFile& new_list, TextFile& out,
                               DiffWindow& window);

}  // namespace torvex
