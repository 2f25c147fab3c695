#include "validate/control_character_check.h"

#include "base/control_characters.h"
#include "report/report.h"
#include "report/run_services.h"

namespace torvex {

Verdict replace_control_characters(RunServices& ctx, std::string& line, long line_number,
                                   std::optional<std::string_view> name) {
  if (!holds_control_character(line)) return Verdict::keep;
  std::string detail;
  size_t i = 0;
  // The bound is read again each time: the operator may edit the line.
  while (i < line.size()) {
    const char control = line[i];
    if (!is_control_character(control)) {
      ++i;
      continue;
    }
    line[i] = '?';
    // In caret notation, so that the report itself holds no control character.
    detail.assign(" '").append(caret_notation(control)).append("' replaced by '?'.");
    const LineFate answer = report_problem(ctx, {.code = Problem::suspect_character,
                                                 .line_number = line_number,
                                                 .name = name,
                                                 .detail = detail,
                                                 .echo_line = line,
                                                 .caret_column = static_cast<int>(i + 1),
                                                 .edit_buffer = &line,
                                                 .edit_column = static_cast<int>(i + 1),
                                                 .edit_limit = kControlCharacterEditLimit});
    if (answer == LineFate::drop) return Verdict::drop;
    // An edit may have moved what was left of the line: look at it again
    // from its start (the characters before are replaced already).
    i = answer == LineFate::edited ? 0 : i + 1;
  }
  return Verdict::keep;
}

}  // namespace torvex
