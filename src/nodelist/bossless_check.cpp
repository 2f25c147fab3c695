#include "nodelist/bossless_check.h"

#include <algorithm>
#include <string_view>
#include <tuple>

#include "files/input_files.h"
#include "base/line_piece_reader.h"
#include "platform/text_input.h"
#include "report/log.h"
#include "report/operator.h"
#include "report/report.h"
#include "base/ascii_text.h"
#include "base/number_reader.h"
#include "nodelist/nodelist_checksum.h"
#include "report/run_services.h"
#include "report/verify_switch.h"
#include "scan/boss_table.h"

namespace torvex {
namespace {

constexpr std::string_view kNumberedExtension = ".???";
constexpr int kContinueWaitSeconds = 300;
constexpr size_t kAddressColumnWidth = 20;
constexpr int kNone = -1;  // no position in the boss order

enum class Keyword { node, point, zone, region, host, hold, down };

Keyword classify(std::string_view keyword) {
  if (equals_ignoring_case(keyword, "POINT")) return Keyword::point;
  if (equals_ignoring_case(keyword, "ZONE")) return Keyword::zone;
  if (equals_ignoring_case(keyword, "REGION")) return Keyword::region;
  if (equals_ignoring_case(keyword, "HOST")) return Keyword::host;
  if (equals_ignoring_case(keyword, "HOLD")) return Keyword::hold;
  if (equals_ignoring_case(keyword, "DOWN") || equals_ignoring_case(keyword, "KENL")) return Keyword::down;
  return Keyword::node;  // a plain node line, HUB, PVT and every unknown keyword
}

// The decimal number at the start of text, read as "%d" would (leading
// blanks and a sign allowed), kept as a 16-bit address part; number stays
// as it was when text does not begin with one.
void read_number(std::string_view text, uint16_t& number) {
  size_t i = 0;
  bool negative = skip_white_and_sign(text, i);
  if (i >= text.size() || !is_digit(text[i])) return;
  uint16_t value = read_digits<uint16_t>(text, i);
  number = negative ? static_cast<uint16_t>(-value) : value;
}

// Where the records of a zone start: the first position with a zone not below it.
int find_zone_start(const BossTable& table, uint16_t zone) {
  int position = first_not_below(table, 0, zone, 0, 0);
  return position < table.count ? position : kNone;
}

// The first position from zone_start on in the zone with a net not below net;
// none when the zone's records end first.
int find_net_start(const BossTable& table, int zone_start, uint16_t zone, uint16_t net) {
  int position = first_not_below(table, zone_start, zone, net, 0);
  if (position >= table.count || table.at(position).zone != zone) return kNone;
  return position;
}

// The first position from net_start on in the zone and net with a node not below node, or none.
int find_node_start(const BossTable& table, int net_start, uint16_t zone, uint16_t net, uint16_t node) {
  int position = first_not_below(table, net_start, zone, net, node);
  if (position >= table.count) return kNone;
  const BossRecord& r = table.at(position);
  if (r.zone != zone || r.net != net) return kNone;
  return position;
}

// Marks the records of zone:net/node from node_start on; true when there was one.
bool mark_bosses(BossTable& table, int node_start, uint16_t zone, uint16_t net, uint16_t node, Keyword keyword) {
  uint8_t bits = kInNodelist;
  if (keyword == Keyword::hold) bits |= kHold;
  if (keyword == Keyword::down) bits |= kDown;
  bool marked = false;
  for (int position = node_start; position < table.count; ++position) {
    BossRecord& r = table.at(position);
    if (r.zone != zone || r.net != net || r.node != node) break;
    r.status |= bits;
    marked = true;
  }
  return marked;
}

struct ReportCounters {
  int not_found = 0;
  int hold = 0;
  int down = 0;
};

bool kill_mask_selects(int16_t kill_mask, uint8_t status) {
  return ((static_cast<unsigned>(kill_mask) << 3) & status & 0x3F) != 0;
}

void report_orphans(RunServices& ctx, const BossTable& table) {
  ReportCounters counters;
  bool heading_written = false;
  for (int position = 0; position < table.count; ++position) {
    const BossRecord& r = table.at(position);
    if ((r.status & kInNodelist) && !(r.status & (kHold | kDown))) continue;
    if (!heading_written) {
      log_message(ctx, "Orphaned points found:\n", kLevelNotable);
      log_message(ctx, "Number              Boss status\n", kLevelNotable);
      heading_written = true;
    } else if (compare_bosses(table, table.order[static_cast<size_t>(position - 1)],
                              table.order[static_cast<size_t>(position)]) == 0) {
      continue;  // the same boss from another segment or another point
    }
    std::string line = format_text("%u:%u/%u", r.zone, r.net, r.node);
    if (line.size() < kAddressColumnWidth) line.append(kAddressColumnWidth - line.size(), ' ');
    line += kill_mask_selects(ctx.settings.kill_mask, r.status) ? '*' : ' ';
    if (r.status & kHold) {
      line += "Hold\n";
      ++counters.hold;
    } else if (r.status & kDown) {
      line += "Down\n";
      ++counters.down;
    } else {
      line += "Not found\n";
      ++counters.not_found;
    }
    log_message(ctx, line, kLevelInfo);
  }
  log_message(ctx,
              format_text("%d bosses not found, %d hold, %d down.\n", counters.not_found, counters.hold,
                          counters.down),
              kLevelInfo);
}

// Asks whether to go on without the check; ends the run with problem 97 unless the answer is yes.
void ask_to_continue(RunServices& ctx) {
  if (ask_yes_no(ctx, "Continue without bossless point check? (Y/N) ", kContinueWaitSeconds)) {
    ctx.settings.nodelist_not_checked = true;
    return;
  }
  report_fatal(ctx, {.code = Problem::operator_abort});
}

// read_nodelist, also giving the number of lines read (comments not counted).
// Both counts are 32-bit: a nodelist holds more lines than a 16-bit count can show.
int read_nodelist_lines(RunServices& ctx, BossTable& table, const std::string& name, int& lines_read) {
  lines_read = 0;
  std::unique_ptr<TextFile> file = open_text_input(ctx.platform, name);
  if (!file) return kNodelistUnopened;
  // A nodelist cut short or still being copied in must not pass for a whole
  // one: the checksum of its first line is checked as the lines are read.
  const bool verify = verify_wanted(ctx);
  std::optional<uint32_t> expected_checksum;
  bool first_line = true;

  int bosses_found = 0;
  uint16_t zone = ctx.settings.default_zone;
  uint16_t net = 0;
  uint16_t node = 0;
  int zone_start = find_zone_start(table, zone);
  int net_start = zone_start;

  LinePieceReader reader(*file);
  std::string line;
  while (reader.next(line)) {
    if (first_line) {
      first_line = false;
      if (verify && reader.line_ended()) expected_checksum = header_checksum(line);
      if (expected_checksum) reader.start_checksum();
    }
    if (!line.empty() && line[0] == ';') continue;
    ++lines_read;
    size_t comma = line.find(',');
    if (comma == std::string::npos) {
      report_fatal(ctx, {.code = Problem::read_failed, .name = name, .detail = name});
    }
    std::string_view text(line);
    Keyword keyword = classify(text.substr(0, comma));
    std::string_view number = text.substr(comma + 1);
    if (keyword == Keyword::point) continue;
    if (keyword == Keyword::zone) {
      read_number(number, zone);
      net = zone;
      node = 0;
      zone_start = find_zone_start(table, zone);
    }
    if (zone_start == kNone) continue;
    if (keyword == Keyword::zone || keyword == Keyword::region || keyword == Keyword::host) {
      if (keyword != Keyword::zone) read_number(number, net);
      node = 0;
      net_start = find_net_start(table, zone_start, zone, net);
    }
    if (net_start == kNone) continue;
    if (keyword != Keyword::zone && keyword != Keyword::region && keyword != Keyword::host) {
      read_number(number, node);
    }
    int node_start = find_node_start(table, net_start, zone, net, node);
    if (node_start == kNone) continue;
    if (mark_bosses(table, node_start, zone, net, node, keyword)) ++bosses_found;
  }
  file->close();

  if (expected_checksum && reader.checksum() != *expected_checksum) {
    for (int position = 0; position < table.count; ++position) table.at(position).status = 0;
    return kNodelistChecksumWrong;
  }
  for (int position = 0; position < table.count; ++position) {
    BossRecord& r = table.at(position);
    if (!(r.status & kInNodelist)) r.status |= kNotInNodelist;
  }
  return bosses_found;
}

}  // namespace

int read_nodelist(RunServices& ctx, BossTable& bosses, const std::string& name) {
  int lines_read = 0;
  return read_nodelist_lines(ctx, bosses, name, lines_read);
}

void check_bossless_points(RunServices& ctx, BossTable& bosses) {
  Settings& settings = ctx.settings;
  std::string found;
  resolve_input_file(ctx, found, settings.nodelist_name, kDefaultNodelistName, kNumberedExtension, std::nullopt,
                     settings.nodelist_age_check);
  settings.nodelist_name = found;
  log_message(ctx, format_text("Checking for bossless points against %s\n", settings.nodelist_name.c_str()),
              kLevelInfo);
  int lines_read = 0;
  int bosses_found = read_nodelist_lines(ctx, bosses, settings.nodelist_name, lines_read);
  if (bosses_found == kNodelistUnopened) {
    log_message(ctx, format_text("Can't find %s\n", settings.nodelist_name.c_str()), kLevelNotable);
    ask_to_continue(ctx);
    return;
  }
  if (bosses_found == kNodelistChecksumWrong) {
    report_problem(ctx, {.code = Problem::nodelist_checksum, .detail = settings.nodelist_name});
    ask_to_continue(ctx);
    return;
  }
  log_message(ctx, format_text("%d nodes and %d bosses read.\n", lines_read, bosses_found),
              kLevelInfo);
  report_orphans(ctx, bosses);
}

}  // namespace torvex
