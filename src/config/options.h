// The option language: one option item per configuration line or
// command-line argument, applied to the settings record.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace torvex {

struct RunServices;

// The working buffer of an item: a longer item is cut.
constexpr size_t kOptionBufferSize = 254;

// What became of an option item.
enum class OptionResult : int8_t {
  applied = 0,            // also a comment, an empty or an ignored item
  invalid = 1,            // not a valid option
  expansion_failed = -1,  // an environment reference could not be replaced
};

// The item that failed: what went wrong, and where (argument index or line number).
struct OptionFailure {
  OptionResult result;
  int position;

  bool operator==(const OptionFailure&) const = default;
};

// Applies one item.
OptionResult apply_option(RunServices& ctx, std::string_view item);

// Applies args[1..] in order, up to the first that fails.
std::optional<OptionFailure> apply_command_line(RunServices& ctx, const std::vector<std::string>& args);

// Replaces %NAME% references by environment values, in place; the result
// keeps size - 1 characters. False (text unchanged) for an unclosed %, an
// empty name or one longer than 29 characters, or a variable that is not set.
bool expand_environment(RunServices& ctx, std::string& text, size_t size);

// The last nine digits of a phone number text as a number.
int32_t phone_key(std::string_view text);

}  // namespace torvex
