#include "validate/flag_slots.h"

#include "report/report.h"
#include "report/run_services.h"

namespace torvex {

std::string_view flag_name(std::string_view flag) { return flag.substr(0, flag.find(':')); }

std::optional<std::string_view> flag_address(std::string_view flag) {
  size_t colon = flag.find(':');
  if (colon == std::string_view::npos) return std::nullopt;
  return flag.substr(colon + 1);
}

void report_flag_problem(RunServices& ctx, const FlagFieldPlace& place, Problem code, size_t position,
                         std::string_view detail, std::optional<std::string_view> name) {
  report_problem(ctx, {.code = code,
                       .line_number = place.line_number,
                       .name = name,
                       .detail = detail,
                       .echo_line = place.line,
                       .caret_column = static_cast<int>(place.field_start + position + 1)});
}

}  // namespace torvex
