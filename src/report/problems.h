// The message catalogue: every problem code with its text and its reaction.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace torvex {

struct Settings;

struct ProblemInfo {
  int code;
  const char* text;  // the fixed text; codes built from pieces are composed in problem_text
};

// The catalogue entry of a code, or nullptr for a code the program never raises.
const ProblemInfo* find_problem(int code);

// The code's message as shown after the line-number prefix, before the detail.
// name is the flag named inside the messages of codes 41 and 45; number is
// the figure of code 96 (the converter's exit status).
std::string problem_text(const Settings& settings, int code, std::optional<std::string_view> name,
                         std::optional<std::string_view> detail, int number);

// Whether a non-fatal report of this code drops the line when no operator edits it.
bool problem_skips_line(const Settings& settings, int code);

}  // namespace torvex
