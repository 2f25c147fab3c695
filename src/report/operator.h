// Operator interaction: the line editor and the timed key wait.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace torvex {

struct RunServices;

struct OperatorState {
  bool insert_mode = true;  // kept from one edit_line call to the next
};

// Opens the editing window over the screen; the operator edits text in place.
// Returns -1 for ESC, 0 when ENTER was the first key, 1 when ENTER came after
// any other key. Without a key source it answers as for ESC.
int edit_line(RunServices& ctx, std::optional<std::string_view> title, std::string& text,
              std::string_view message, int cursor, int limit);

// Waits up to limit seconds for a key, beeping every 16 seconds; returns the
// key read (echoed on the console), or 0 when the time ran out or no key can come.
int wait_for_key(RunServices& ctx, int limit);

}  // namespace torvex
