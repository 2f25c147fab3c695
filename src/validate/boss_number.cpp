#include "validate/boss_number.h"

#include <string_view>

#include "report/report.h"
#include "base/ascii_text.h"
#include "report/run_services.h"
#include "scan/line_text.h"

namespace torvex {
namespace {

constexpr std::string_view kBossKeyword = "Boss,";

// The end of the field that begins at start: the next comma or the line's end.
size_t field_end(const std::string& line, size_t start) {
  size_t comma = line.find(',', start);
  return comma == std::string::npos ? line.size() : comma;
}

// The length of the boss address at the start of field, read as pass 2 reads
// it ("zone:net/node" or "net/node"); 0 when the field holds none.
size_t address_length(std::string_view field) {
  uint16_t values[3];
  size_t end = 0;
  if (read_numbers(field, ":/", values, &end) == 3) return end;
  if (read_numbers(field, "/", values, &end) == 2) return end;
  return 0;
}

int column_of(size_t position) { return static_cast<int>(position + 1); }

}  // namespace

void tidy_boss_number_field(RunServices& ctx, std::string& line, long line_number) {
  if (!starts_with_ignoring_case(line, kBossKeyword)) return;
  const size_t start = kBossKeyword.size();

  size_t end = field_end(line, start);
  size_t blanks = 0;
  while (start + blanks < end && line[start + blanks] == ' ') ++blanks;
  if (blanks > 0 && start + blanks < end) {
    report_problem(ctx, {.code = Problem::leading_spaces,
                         .line_number = line_number,
                         .detail = std::string_view(line).substr(start, end - start),
                         .echo_line = line,
                         .caret_column = column_of(start)});
    line.erase(start, blanks);
    end -= blanks;
  }

  const size_t address_end = start + address_length(std::string_view(line).substr(start, end - start));
  if (address_end == start || address_end == end) return;
  if (line[address_end] != ' ' && line[address_end] != ';') return;
  report_problem(ctx, {.code = Problem::boss_remark,
                       .line_number = line_number,
                       .detail = std::string_view(line).substr(address_end, end - address_end),
                       .echo_line = line,
                       .caret_column = column_of(address_end)});
  line.erase(address_end, end - address_end);
}

}  // namespace torvex
