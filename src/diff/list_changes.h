// What changed in the list since last week, point by point, for the
// reports: the list just written is compared with the old list the
// difference file takes, by point address (the boss from the Boss line above
// a point line, the point's number), each change filed with the segment
// that holds the point's boss this week.
#pragma once

namespace torvex {

struct RunServices;
struct ListState;

// Compares when reports are asked for, a list was written and the old list
// is there and passed its check; fills the changes of the segment reports
// and names the old list in them. Otherwise leaves them as they are.
void compare_with_old_list(RunServices& ctx, const ListState& list);

}  // namespace torvex
