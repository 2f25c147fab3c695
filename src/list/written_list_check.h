// The read-back check of the list just written: its bytes on disk must end
// in the end-of-file mark, carry in the header line the checksum of the
// bytes after it, and hold as many point lines as were counted as written.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace torvex {

struct ListState;
struct RunServices;

// What does not match in the bytes of a list, or nullopt when all does.
std::optional<std::string> find_list_fault(std::string_view bytes, int32_t points_written);

// Reads the closed list back and checks it (unless switched off). A list that
// fails is renamed to ".BAD", replacing an older one, and the run ends with
// problem 60.
void check_written_list(RunServices& ctx, const ListState& list);

}  // namespace torvex
