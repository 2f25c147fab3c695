// The option language: one option item per configuration line or
// command-line argument, applied to the settings record.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace torvex {

struct RunServices;

// The working buffer of an item: a longer item is cut.
constexpr size_t kOptionBufferSize = 254;

// Applies one item. 0 applied (or comment, empty, ignored); 1 not a valid
// option; -1 the environment expansion failed.
int apply_option(RunServices& ctx, std::string_view item);

// Applies args[1..] in order; 0 when all applied, else the failing index
// times the apply_option result.
int apply_command_line(RunServices& ctx, const std::vector<std::string>& args);

// Replaces %NAME% references by environment values, in place; the result
// keeps size - 1 characters. False (text unchanged) for an unclosed %, an
// empty name or one longer than 29 characters, or a variable that is not set.
bool expand_environment(RunServices& ctx, std::string& text, size_t size);

// The last nine digits of a phone number text as a number.
int32_t phone_key(std::string_view text);

}  // namespace torvex
