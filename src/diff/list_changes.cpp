#include "diff/list_changes.h"

#include <algorithm>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/ascii_text.h"
#include "base/line_hash.h"
#include "base/path_parts.h"
#include "base/raw_line_reader.h"
#include "diff/diff_names.h"
#include "list/list_writer.h"
#include "report/run_services.h"
#include "scan/line_text.h"

namespace torvex {
namespace {

constexpr uint32_t kNoSegment = static_cast<uint32_t>(-1);

// Reads a list's Boss lines (without zone: the default zone) and the point
// lines under them. A line longer than one read is folded into one hash.
class ListPoints {
 public:
  ListPoints(TextFile& file, uint16_t default_zone) : file_(file), default_zone_(default_zone) {}

  // Reads the whole list into the comparison.
  void read(ListComparison& comparison) {
    while (read_line()) {
      if (line_.empty()) continue;
      if (line_[0] == ',') {
        uint16_t number = 0;
        if (has_boss_ && read_numbers(line_.substr(1), "", &number) == 1) add_old_point(comparison, number, hash());
      } else if (starts_with_ignoring_case(line_, "Boss,")) {
        read_boss();
        if (has_boss_) add_old_boss(comparison, boss_);
      }
    }
  }

 private:
  // The next whole line without its line end: its first piece in line_;
  // a line longer than one read has the hash of all its pieces in hash_.
  bool read_line() {
    if (std::optional<std::string_view> plain = file_.take_plain_line(kListLinePiece)) {
      line_ = *plain;
      pieces_ = false;
      return true;
    }
    if (!read_raw_line(file_, piece_)) return false;
    bool ended = cut_line_end(piece_);
    pieces_ = !ended;
    hash_ = fold_line_hash(0, piece_);
    while (!ended && read_raw_line(file_, rest_)) {
      ended = cut_line_end(rest_);
      hash_ = fold_line_hash(hash_, rest_);
    }
    line_ = piece_;
    return true;
  }

  // Only point lines are hashed.
  uint64_t hash() const { return pieces_ ? hash_ : fold_line_hash(0, line_); }

  static bool cut_line_end(std::string& text) {
    if (text.empty() || text.back() != '\n') return false;
    text.pop_back();
    return true;
  }

  void read_boss() {
    std::string_view text = line_.substr(5);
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

  TextFile& file_;
  const uint16_t default_zone_;
  std::string_view line_;  // in the file's block or in piece_, good until the next read
  std::string piece_;
  std::string rest_;
  uint64_t hash_ = 0;
  bool pieces_ = false;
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

void start_list_comparison(RunServices& ctx, const ListState& list) {
  if (!old_list_usable(ctx, list)) return;
  std::unique_ptr<TextFile> file = TextFile::open(ctx.platform, list.old_list_name, OpenMode::read);
  if (!file) return;
  ListComparison& comparison = ctx.reports.comparison;
  ListPoints(*file, ctx.settings.default_zone).read(comparison);
  file->close();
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
