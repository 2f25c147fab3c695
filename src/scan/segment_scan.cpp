#include "scan/segment_scan.h"

#include "report/log.h"
#include "report/report.h"
#include "report/run_services.h"
#include "report/segment_reports.h"
#include "base/cut_line_reader.h"
#include "base/number_reader.h"
#include "platform/byte_search.h"
#include "scan/boss_table.h"
#include "scan/line_text.h"

namespace torvex {
namespace {

constexpr int kEditLimit = 255;

// The counters of one scan and the line being read.
struct Scan {
  Scan(RunServices& c, TextFile& f, const std::string& name) : ctx(c), file(f), segment_name(name) {}

  RunServices& ctx;
  TextFile& file;
  const std::string& segment_name;
  // The line read, most often where it stands in the file's block: the scan
  // only looks at it. It is copied into line only to be reported.
  std::string_view text;
  std::string line;
  std::string address;  // the address text of a FidoUser list line
  int32_t line_number = 0;
  int32_t points = 0;
  int16_t bosses = 0;

  // Reads the next line; false at the end of the file or at a line that
  // begins with the end-of-file mark.
  bool next_line() {
    if (!read_cut_line_view(line, text, kScanLineSize, file)) return false;
    if (!text.empty() && text[0] == kCtrlZ) return false;
    ++line_number;
    return true;
  }

  // Reports a problem of the line; edit, when given, is line or address.
  // Afterwards text shows line, as the operator may have changed it.
  LineFate report(Problem code, int caret, std::string* edit, int edit_column, int limit) {
    if (text.data() != line.data()) line.assign(text);
    const LineFate fate = report_problem(ctx, {.code = code,
                                               .line_number = line_number,
                                               .name = segment_name,
                                               .echo_line = line,
                                               .caret_column = caret,
                                               .edit_buffer = edit,
                                               .edit_column = edit_column,
                                               .edit_limit = limit});
    text = line;
    return fate;
  }
};

// The number whose digits start at pos of text, kept modulo 65536 as "%u" reads it.
uint16_t digits_at(std::string_view text, size_t pos) { return read_digits<uint16_t>(text, pos); }

void log_format(RunServices& ctx, const char* suffix) {
  ctx.log.message_buffer += suffix;
  log_message(ctx, ctx.log.message_buffer, kLevelInfo);
}

int32_t finish(Scan& scan) {
  scan.file.close();
  log_message(scan.ctx,
              format_text("%ld Points and %d Bosses scanned.\n", static_cast<long>(scan.points), scan.bosses),
              kLevelInfo);
  return scan.points;
}

// A point line of the boss format: a keyword field (often empty) ended by a
// comma and the point number. Returns false when the line is skipped.
bool check_boss_format_point(Scan& scan) {
  for (;;) {
    const std::string_view line = scan.text;
    size_t p = 0;
    if (line.empty() || !is_digit(line[0])) {
      p = find_byte(line, ',');
      if (p == std::string_view::npos) p = line.size();
    }
    bool comma = p < line.size() && line[p] == ',';
    if (comma && p + 1 < line.size() && is_digit(line[p + 1])) {
      if (digits_at(line, p + 1) != 0) return true;
      int column = static_cast<int>(p) + 2;
      return scan.report(Problem::point_number_zero, column, &scan.line, column, kEditLimit) != LineFate::drop;
    }
    int column = static_cast<int>(p) + (comma ? 2 : 1);
    if (scan.report(Problem::number_unreadable, column, &scan.line, column, kEditLimit) == LineFate::drop) return false;
  }
}

// A "Point," line of the point format: the number starts at the seventh character.
bool check_point_format_point(Scan& scan) {
  constexpr size_t kNumberPos = 6;
  constexpr int kColumn = 7;
  for (;;) {
    const std::string_view line = scan.text;
    if (line.size() > kNumberPos && is_digit(line[kNumberPos])) {
      if (digits_at(line, kNumberPos) != 0) return true;
      return scan.report(Problem::point_number_zero, kColumn, &scan.line, kColumn, kEditLimit) != LineFate::drop;
    }
    if (scan.report(Problem::number_unreadable, kColumn, &scan.line, kColumn, kEditLimit) == LineFate::drop) return false;
  }
}

// Where the address of a FidoUser list line starts: past the first word of
// the name, at the first digit.
size_t fidouser_address_offset(std::string_view line) {
  size_t pos = line.size() > 1 ? 1 : line.size();
  while (pos + 1 < line.size() && !is_white(line[pos]) && !is_white(line[pos + 1])) ++pos;
  while (pos < line.size() && !is_digit(line[pos])) ++pos;
  return pos;
}

// Reads the boss address of a FidoUser list line; false when the line is skipped.
bool read_fidouser_address(Scan& scan, size_t offset, PointAddress& boss) {
  RunServices& ctx = scan.ctx;
  std::string& address = scan.address;
  address.assign(scan.text.substr(offset));
  int column = static_cast<int>(offset) + 1;
  int limit = kEditLimit - static_cast<int>(offset);
  for (;;) {
    uint16_t v[4] = {0, 0, 0, 0};
    if (read_numbers(address, ":/.", v) == 4) {
      boss = {v[0], v[1], v[2]};
      return true;
    }
    if (read_numbers(address, "/.", v) == 3) {
      LineFate answer = scan.report(Problem::default_zone, column, &address, 1, limit);
      if (answer == LineFate::drop) return false;
      if (answer == LineFate::keep) {
        boss = {ctx.settings.default_zone, v[0], v[1]};
        return true;
      }
      continue;
    }
    if (ctx.settings.node_line_skip && (read_numbers(address, ":/", v) == 3 || read_numbers(address, "/", v) == 2)) {
      return false;
    }
    if (scan.report(Problem::number_unreadable, column, &address, 1, limit) == LineFate::drop) return false;
  }
}

}  // namespace

int16_t scan_segment(RunServices& ctx, BossTable& bosses, std::unique_ptr<TextFile> file, const std::string& segment_name,
                     int32_t* points) {
  int16_t format = detect_segment_format(*file);
  file->seek(0);
  int16_t first_new_boss = bosses.count;
  int32_t counted = 0;
  switch (format) {
    case kFormatPoint:
      counted = scan_point_format(ctx, bosses, *file, segment_name);
      break;
    case kFormatFidoUser:
    case kFormatReversedFidoUser:
      counted = scan_fidouser_list(ctx, bosses, *file, segment_name, format);
      break;
    default:
      counted = scan_boss_format(ctx, bosses, *file, segment_name);
      break;
  }
  if (points) *points = counted;
  // The records stay in the order they were added, so the first new one is
  // the segment's first boss; a point format segment describes its host.
  if (bosses.count > first_new_boss) {
    const BossRecord& first = bosses.records[static_cast<size_t>(first_new_boss)];
    note_segment_boss(ctx, {first.zone, first.net, format == kFormatPoint ? uint16_t{0} : first.node, 0});
  }
  return format;
}

int32_t scan_boss_format(RunServices& ctx, BossTable& bosses, TextFile& file, const std::string& segment_name) {
  log_format(ctx, " (St. Louis, Boss)\n");
  Scan scan(ctx, file, segment_name);
  bool inside_boss = false;
  while (scan.next_line()) {
    const std::string_view line = scan.text;
    if ((!line.empty() && line[0] == ';') || is_blank_line(line)) continue;
    if (starts_with_ignoring_case(line, "BOSS,")) {
      std::string_view address = line.substr(5);
      uint16_t v[3] = {0, 0, 0};
      bool read = read_numbers(address, ":/", v) == 3;
      if (!read) {
        v[0] = ctx.settings.default_zone;
        read = read_numbers(address, "/", v + 1) == 2;
      }
      if (read) {
        add_boss(ctx, bosses, v[0], v[1], v[2]);
        ++scan.bosses;
        inside_boss = true;
      } else {
        scan.report(Problem::faulty_boss_line, 6, nullptr, 0, 0);
        inside_boss = false;
      }
      continue;
    }
    if (!inside_boss) continue;
    check_boss_format_point(scan);
    ++scan.points;
  }
  return finish(scan);
}

int32_t scan_point_format(RunServices& ctx, BossTable& bosses, TextFile& file, const std::string& segment_name) {
  log_format(ctx, " (St. Louis, Point)\n");
  Scan scan(ctx, file, segment_name);
  PointAddress current{ctx.settings.default_zone, ctx.settings.default_net, 0};
  PointAddress last_added;
  auto number_after_comma = [&scan](uint16_t& value) {
    size_t comma = scan.text.find(',');
    read_number(scan.text.substr(comma + 1), value);
  };
  while (scan.next_line()) {
    const std::string_view line = scan.text;
    if ((!line.empty() && line[0] == ';') || is_blank_line(line)) continue;
    // The keywords exclude each other, so the point lines, most of the
    // segment, are told first.
    if (starts_with_ignoring_case(line, "POINT,")) {
      bool kept = check_point_format_point(scan);
      if (kept && (current.zone != last_added.zone || current.net != last_added.net ||
                   current.node != last_added.node)) {
        add_boss(ctx, bosses, current.zone, current.net, current.node);
        last_added = current;
        ++scan.bosses;
      }
      ++scan.points;
    } else if (starts_with_ignoring_case(line, "ZONE,")) {
      number_after_comma(current.zone);
      current.net = current.zone;
      current.node = 0;
    } else if (starts_with_ignoring_case(line, "HOST,") || starts_with_ignoring_case(line, "REGION,")) {
      number_after_comma(current.net);
      current.node = 0;
    } else if (line[0] == ',' || starts_with_ignoring_case(line, "HUB,") || starts_with_ignoring_case(line, "HOLD,") ||
               starts_with_ignoring_case(line, "DOWN,") || starts_with_ignoring_case(line, "KENL,") ||
               starts_with_ignoring_case(line, "PVT,")) {
      number_after_comma(current.node);
    }
  }
  return finish(scan);
}

int32_t scan_fidouser_list(RunServices& ctx, BossTable& bosses, TextFile& file, const std::string& segment_name, int16_t format) {
  log_format(ctx, format == kFormatReversedFidoUser ? " (Rev FidoUser)\n" : " (FidoUser)\n");
  Scan scan(ctx, file, segment_name);
  BossTable& table = bosses;
  const int first_position = table.count;
  while (scan.next_line()) {
    const std::string_view line = scan.text;
    if (line.empty() || line[0] == ';' || line.starts_with("---") || is_blank_line(line)) continue;
    // The reversed list has the address first; the other has the name first.
    size_t offset = format == kFormatReversedFidoUser ? 0 : fidouser_address_offset(line);
    PointAddress boss;
    if (read_fidouser_address(scan, offset, boss)) add_boss(ctx, bosses, boss.zone, boss.net, boss.node);
    ++scan.points;
  }
  if (table.count > first_position) {
    sort_boss_order(table, first_position, table.count - first_position);
    scan.bosses = 1;
    for (int pos = first_position + 1; pos < table.count; ++pos) {
      if (compare_bosses(table, table.order[static_cast<size_t>(pos)], table.order[static_cast<size_t>(pos - 1)]) != 0) {
        ++scan.bosses;
      }
    }
  }
  return finish(scan);
}

}  // namespace torvex
