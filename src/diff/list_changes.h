// What changed in the list since last week, point by point, for the
// reports: the list being written is compared with the old list the
// difference file takes, by point address (the boss from the Boss line
// above a point line, the point's number). Pass 2 meets each point it writes
// against the old list's points; the changes go to the segment that wrote
// the point, and a removed point to the segment that holds its boss this week.
#pragma once

namespace torvex {

struct RunServices;
struct ListState;

// Before pass 2: when reports are asked for and the old list is there (and
// not known to have failed its check), reads its points for pass 2 to meet,
// checking its header checksum on the same read (noted in the list state
// for the difference file, also when no difference file is made).
void start_list_comparison(RunServices& ctx, ListState& list);

// After the list and the difference file: files the old points no point met
// as removed and names the old list in the reports. An old list that failed
// its check in the meantime leaves the reports without changes.
void finish_list_comparison(RunServices& ctx, const ListState& list);

}  // namespace torvex
