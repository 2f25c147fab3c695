// Pass 2: every segment is read again and its Boss lines and point lines are
// merged into the open list.
#pragma once

namespace torvex {

struct RunContext;

void merge_segments(RunContext& ctx);

}  // namespace torvex
