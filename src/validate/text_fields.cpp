/*
 * Repairs the text fields of a line: an empty required field is filled, a sysop name is trimmed at
 * both ends, and both then go through one shared pass over suspect characters. Reports echo the
 * line as it was passed in, while repairs go into the field through edit(), so a field with
 * nothing to repair is not touched. Only that shared pass can return drop, when a report answers
 * so.
 */
#include "validate/text_fields.h"

#include <algorithm>

#include "report/log.h"
#include "report/report.h"
#include "report/run_services.h"
#include "validate/suspect_characters.h"

namespace torvex {
namespace {

// Columns count from 1: a field starting at 10 with the character at index 3 gives column 14.
int column_of(size_t field_start, size_t index) { return static_cast<int>(field_start + index + 1); }

}  // namespace

Verdict check_required_field(RunServices& ctx, const std::string& line, FieldText& field, long line_number,
                             size_t field_start, size_t width) {
  if (!field.empty() && !holds_suspect_character(field.text())) return Verdict::keep;
  if (field.empty()) {
    report_problem(ctx, {.code = Problem::empty_field,
                         .line_number = line_number,
                         .echo_line = line,
                         .caret_column = column_of(field_start, 0)});
    // The filled field holds no suspect character, so the check below keeps it.
    field.edit().push_back('_');  // the field is empty here
  }
  return check_suspect_characters(ctx, line, field, line_number, field_start, width);
}

Verdict check_sysop_field(RunServices& ctx, const std::string& line, FieldText& field, long line_number,
                          size_t field_start, size_t width) {
  std::string_view name = field.text();
  // A name of one character is left as it is, even a lone underscore.
  if (name.size() != 1) {
    // Trailing fill goes without a report. A name of fill only, such as "___", becomes empty here
    // and skips the leading check.
    size_t kept = name.size();
    while (kept > 0 && is_name_fill(name[kept - 1])) --kept;
    if (kept < name.size()) {
      field.edit().resize(kept);
      name = field.text();
    }
  }
  if (name.size() >= 2 && is_name_fill(name.front())) {
    // Reported before the erase, because detail looks into the field's text.
    report_problem(ctx, {.code = Problem::leading_spaces,
                         .line_number = line_number,
                         .detail = name,
                         .echo_line = line,
                         .caret_column = column_of(field_start, 0)});
    // The last character is not fill after the trim above, so the search stops inside the name:
    // "__Al" gives 2 and leaves "Al".
    size_t first = 0;
    while (first < name.size() && is_name_fill(name[first])) ++first;
    field.edit().erase(0, first);
  }
  if (!holds_suspect_character(field.text())) return Verdict::keep;
  return check_suspect_characters(ctx, line, field, line_number, field_start, width);
}

Verdict check_suspect_characters(RunServices& ctx, const std::string& line, FieldText& field, long line_number,
                                 size_t field_start, size_t width) {
  // Most fields hold none: they are looked at once and left as views.
  const std::string_view text = field.text();
  if (!holds_suspect_character(text)) return Verdict::keep;
  const auto first_suspect = std::find_if(text.begin(), text.end(), is_suspect_character);

  const int mode = ctx.settings.suspect_character_mode;
  std::string& edited = field.edit();
  // The bound is read again each time: the operator may edit the field.
  for (size_t i = static_cast<size_t>(first_suspect - text.begin()); i < edited.size(); ++i) {
    const char suspect = edited[i];
    if (!is_suspect_character(suspect)) continue;
    std::string detail;
    // Byte 0x81 becomes '?' in mode 2 and 'u' in mode 3; below 2 it stays and is only reported.
    // The replacement is stored before the report, so the edit buffer already holds it.
    if (mode >= 2) {
      const char replacement = mode == 2 ? '?' : plain_letter_for(suspect);
      edited[i] = replacement;
      detail = format_text(" '%c' replaced by '%c'.", suspect, replacement);
    } else {
      detail = format_text(" '%c'.", suspect);
    }
    const LineFate answer = report_problem(ctx, {.code = Problem::suspect_character,
                                            .line_number = line_number,
                                            .detail = detail,
                                            .echo_line = line,
                                            .caret_column = column_of(field_start, i),
                                            .edit_buffer = &edited,
                                            .edit_column = static_cast<int>(i + 1),
                                            .edit_limit = static_cast<int>(width)});
    if (answer == LineFate::drop) return Verdict::drop;
    // An edited field is cut back to its width, and the loop goes on at the next index of the new
    // text.
    if (answer == LineFate::edited && edited.size() > width) edited.resize(width);
  }
  return Verdict::keep;
}

}  // namespace torvex
