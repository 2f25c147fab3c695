// The phone list file: the published numbers of the points, one line each.
#pragma once

#include "list/list_writer.h"
#include "validate/phone_speed.h"

namespace torvex {

struct RunServices;

// Writes the entry into the phone list file, creating the file the first time
// it is needed: the boss address with a dot, then the line from the point
// number on. A file that cannot be created ends the run with problem 10.
void write_phone_entry(RunServices& ctx, ListState& list, const PhoneListEntry& entry);

}  // namespace torvex
