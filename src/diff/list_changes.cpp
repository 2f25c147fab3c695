#include "diff/list_changes.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "base/ascii_text.h"
#include "base/line_hash.h"
#include "base/path_parts.h"
#include "base/number_reader.h"
#include "diff/diff_names.h"
#include "list/list_writer.h"
#include "list/old_list_check.h"
#include "report/run_services.h"
#include "scan/line_text.h"

namespace torvex {
namespace {

constexpr uint32_t kNoSegment = static_cast<uint32_t>(-1);

// Reads a list's Boss lines (without zone: the default zone) and the point
// lines under them. The list is taken in large raw blocks and cut at its
// line feeds, a carriage return before one dropped and a line that begins
// with Ctrl-Z ending it, as the text reader would; this read costs no more
// than the copy of the file.
class ListPoints {
 public:
  ListPoints(RawFile& file, uint16_t default_zone) : file_(file), default_zone_(default_zone) {}

  // Reads the whole list into the comparison, its bytes also into the
  // header checksum; false when a read failed.
  bool read(ListComparison& comparison, ListHeaderChecksum& checksum) {
    std::unique_ptr<char[]> block(new char[kBlockSize]);
    std::string carried;  // the start of a line that goes on in the next block
    for (;;) {
      long count = file_.read(block.get(), kBlockSize);
      if (count < 0) return false;
      if (count == 0) break;
      checksum.add(std::string_view(block.get(), static_cast<size_t>(count)));
      const char* data = block.get();
      const char* end = data + count;
      while (data < end) {
        const char* feed = static_cast<const char*>(std::memchr(data, '\n', static_cast<size_t>(end - data)));
        if (feed == nullptr) {
          carried.append(data, end);
          break;
        }
        bool go_on;
        if (carried.empty()) {
          go_on = take_line(comparison, std::string_view(data, static_cast<size_t>(feed - data)));
        } else {
          carried.append(data, feed);
          go_on = take_line(comparison, carried);
          carried.clear();
        }
        if (!go_on) return true;
        data = feed + 1;
      }
    }
    if (!carried.empty()) take_line(comparison, carried);
    return true;
  }

 private:
  static constexpr size_t kBlockSize = 256 * 1024;

  // One line without its line feed; false at the end-of-file mark.
  bool take_line(ListComparison& comparison, std::string_view line) {
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    if (line.empty()) return true;
    if (line[0] == kCtrlZ) return false;
    if (line[0] == ',') {
      size_t pos = 1;
      uint16_t number = read_digits<uint16_t>(line, pos);
      if (has_boss_ && pos > 1) add_old_point(comparison, number, fold_line_hash(0, line));
    } else if (starts_with_ignoring_case(line, "Boss,")) {
      read_boss(line.substr(5));
      if (has_boss_) add_old_boss(comparison, boss_);
    }
    return true;
  }

  void read_boss(std::string_view text) {
    uint16_t v[3] = {0, 0, 0};
    has_boss_ = true;
    if (read_numbers(text, ":/", v) == 3) {
      boss_ = {v[0], v[1], v[2], 0};
    } else if (read_numbers(text, "/", v + 1) == 2) {
      boss_ = {default_zone_, v[1], v[2], 0};
    } else {
      has_boss_ = false;  // the points under it are not compared
    }
  }

  RawFile& file_;
  const uint16_t default_zone_;
  PointAddress boss_;
  bool has_boss_ = false;
};

uint64_t boss_key(const PointAddress& a) {
  return (uint64_t{a.zone} << 32) | (uint64_t{a.net} << 16) | a.node;
}

// The segment that holds each boss this week: the first one that named him.
class BossHolders {
 public:
  explicit BossHolders(std::vector<HeldBoss> held) : held_(std::move(held)) {
    auto less = [](const HeldBoss& a, const HeldBoss& b) { return boss_key(a.boss) < boss_key(b.boss); };
    std::stable_sort(held_.begin(), held_.end(), less);
    held_.erase(std::unique(held_.begin(), held_.end(),
                            [](const HeldBoss& a, const HeldBoss& b) { return boss_key(a.boss) == boss_key(b.boss); }),
                held_.end());
  }
  uint32_t segment_of(const PointAddress& point) const {
    const uint64_t key = boss_key(point);
    auto it = std::lower_bound(held_.begin(), held_.end(), key,
                               [](const HeldBoss& a, uint64_t b) { return boss_key(a.boss) < b; });
    return it != held_.end() && boss_key(it->boss) == key ? it->segment : kNoSegment;
  }

 private:
  std::vector<HeldBoss> held_;
};

// The old list the difference file would take: both lists numbered.
bool old_list_usable(RunServices& ctx, const ListState& list) {
  const Settings& settings = ctx.settings;
  if (!ctx.reports.settings.wanted() || settings.check_only_run || settings.diff_only_mode) return false;
  if (list.old_list_name.empty() || list.old_list_failed) return false;
  return has_numeric_extension(list.old_list_name) && has_numeric_extension(settings.pointlist_name);
}

}  // namespace

void start_list_comparison(RunServices& ctx, ListState& list) {
  if (!old_list_usable(ctx, list)) return;
  std::unique_ptr<RawFile> file = ctx.platform.open_file(list.old_list_name, OpenMode::read);
  if (!file) return;
  ListComparison& comparison = ctx.reports.comparison;
  ListHeaderChecksum checksum;
  bool read = ListPoints(*file, ctx.settings.default_zone).read(comparison, checksum);
  file->close();
  if (read) {
    // The check the difference file needs, made on the same read.
    list.old_list_checked = true;
    list.old_list_failed = !checksum.matches();
  }
  if (!read || list.old_list_failed) {
    comparison = ListComparison{};  // a list that cannot be read or fails its check is no last week
    return;
  }
  end_old_list(comparison);
}

void finish_list_comparison(RunServices& ctx, const ListState& list) {
  SegmentReports& reports = ctx.reports;
  ListComparison& comparison = reports.comparison;
  if (!comparison.active) return;
  comparison.active = false;
  if (!old_list_usable(ctx, list)) {
    // Failed its check after pass 2 met it: nothing is compared with it.
    for (SegmentReport& segment : reports.segments) segment.changes = SegmentChanges{};
  } else {
    BossHolders holders(std::move(reports.held_bosses));
    for (const PointAddress& old : unmet_points(comparison)) {
      uint32_t segment = holders.segment_of(old);
      add_change(segment < reports.segments.size() ? reports.segments[segment].changes : reports.unheld, old,
                 ChangeKind::removed);
    }
    for (SegmentReport& segment : reports.segments) sort_changes(segment.changes);
    sort_changes(reports.unheld);
    PathParts old_name = split_path(list.old_list_name);
    reports.compared_with = old_name.base + old_name.extension;
  }
  reports.held_bosses = {};
  comparison = ListComparison{};
}

}  // namespace torvex
