// The read-back check of the difference file just written: applied to the
// old list as a nodediff applier applies it, it must give the new list.
#pragma once

#include <optional>
#include <string>

#include "files/pending_file.h"
#include "platform/text_file.h"

namespace torvex {

struct RunServices;
struct DifferenceNames;

// Applies the difference file to the old list, reading all three files as
// the difference file was made from them (carriage returns of line ends
// dropped, the end-of-file mark ends a file, reads of at most 1023
// characters), and compares the result with the new list read for read.
// What does not match, or nullopt when the result is the new list.
std::optional<std::string> find_difference_fault(TextFile& old_list, TextFile& difference, TextFile& new_list);

// Reads the closed difference file back from its temporary name and checks
// it (unless switched off); one that fails becomes ".BAD" and the run ends
// with problem 60.
void check_difference_file(RunServices& ctx, const DifferenceNames& names, PendingFile& written);

}  // namespace torvex
