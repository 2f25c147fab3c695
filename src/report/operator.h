// Operator interaction: the line editor and the timed key wait.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace torvex {

struct RunServices;

struct OperatorState {
  bool insert_mode = true;  // kept from one edit_line call to the next
};

// How an edit ended.
enum class EditResult : int8_t {
  rejected = -1,  // ESC, or no key can come
  accepted = 0,   // ENTER was the first key
  edited = 1,     // ENTER came after any other key
};

// Opens the editing window over the screen; the operator edits text in place.
EditResult edit_line(RunServices& ctx, std::optional<std::string_view> title, std::string& text,
              std::string_view message, int cursor, int limit);

// Asks the question on the console and waits up to limit seconds for the
// answer; true for Y, J (either case) or ENTER.
bool ask_yes_no(RunServices& ctx, std::string_view question, int limit);

// Waits up to limit seconds for a key, beeping every 16 seconds; returns the
// key read (echoed on the console), or 0 when the time ran out or no key can come.
int wait_for_key(RunServices& ctx, int limit);

}  // namespace torvex
