/*
 * Turns a flag's position within its field into a problem report on the whole line.
 */
#include "validate/flag_slots.h"

#include "report/report.h"
#include "report/run_services.h"

namespace torvex {

void report_flag_problem(RunServices& ctx, const FlagFieldPlace& place, Problem code, size_t position,
                         std::string_view detail, std::optional<std::string_view> name) {
  // The caret column counts from one: a field starting at 30 with a flag at 4 gives 35.
  report_problem(ctx, {.code = code,
                       .line_number = place.line_number,
                       .name = name,
                       .detail = detail,
                       .echo_line = place.line,
                       .caret_column = static_cast<int>(place.field_start + position + 1)});
}

}  // namespace torvex
