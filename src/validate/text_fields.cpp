#include "validate/text_fields.h"

#include "report/log.h"
#include "report/report.h"
#include "report/run_services.h"
#include "validate/suspect_characters.h"

namespace torvex {
namespace {


bool is_filler(char c) { return c == '_' || c == ' '; }

int column_of(size_t field_start, size_t index) { return static_cast<int>(field_start + index + 1); }

}  // namespace

Verdict check_required_field(RunServices& ctx, const std::string& line, std::string& field, long line_number,
                             size_t field_start, size_t width) {
  if (field.empty()) {
    report_problem(ctx, {.code = Problem::empty_field,
                         .line_number = line_number,
                         .echo_line = line,
                         .caret_column = column_of(field_start, 0)});
    field.push_back('_');  // the field is empty here
  }
  return check_suspect_characters(ctx, line, field, line_number, field_start, width);
}

Verdict check_sysop_field(RunServices& ctx, const std::string& line, std::string& field, long line_number,
                          size_t field_start, size_t width) {
  // A name of one character is left as it is, even a lone underscore.
  if (field.size() != 1) {
    while (!field.empty() && is_filler(field.back())) field.pop_back();
  }
  if (field.size() >= 2 && is_filler(field.front())) {
    report_problem(ctx, {.code = Problem::leading_spaces,
                         .line_number = line_number,
                         .detail = field,
                         .echo_line = line,
                         .caret_column = column_of(field_start, 0)});
    size_t first = 0;
    while (first < field.size() && is_filler(field[first])) ++first;
    field.erase(0, first);
  }
  return check_suspect_characters(ctx, line, field, line_number, field_start, width);
}

Verdict check_suspect_characters(RunServices& ctx, const std::string& line, std::string& field, long line_number,
                                 size_t field_start, size_t width) {
  const int mode = ctx.settings.suspect_character_mode;
  // The bound is read again each time: the operator may edit the field.
  for (size_t i = 0; i < field.size(); ++i) {
    const char suspect = field[i];
    if (!is_suspect_character(suspect)) continue;
    std::string detail;
    if (mode >= 2) {
      const char replacement = mode == 2 ? '?' : plain_letter_for(suspect);
      field[i] = replacement;
      detail = format_text(" '%c' replaced by '%c'.", suspect, replacement);
    } else {
      detail = format_text(" '%c'.", suspect);
    }
    const LineFate answer = report_problem(ctx, {.code = Problem::suspect_character,
                                            .line_number = line_number,
                                            .detail = detail,
                                            .echo_line = line,
                                            .caret_column = column_of(field_start, i),
                                            .edit_buffer = &field,
                                            .edit_column = static_cast<int>(i + 1),
                                            .edit_limit = static_cast<int>(width)});
    if (answer == LineFate::drop) return Verdict::drop;
    if (answer == LineFate::edited && field.size() > width) field.resize(width);
  }
  return Verdict::keep;
}

}  // namespace torvex
