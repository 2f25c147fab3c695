#include "diff/list_changes.h"

#include <algorithm>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "base/ascii_text.h"
#include "base/path_parts.h"
#include "base/raw_line_reader.h"
#include "diff/diff_names.h"
#include "list/list_writer.h"
#include "report/run_services.h"
#include "scan/line_text.h"

namespace torvex {
namespace {

constexpr uint64_t kHashStart = 14695981039346656037ULL;  // FNV-1a, 64 bits
constexpr uint64_t kHashFactor = 1099511628211ULL;
constexpr uint32_t kNoSegment = static_cast<uint32_t>(-1);

uint64_t fold_hash(uint64_t hash, std::string_view text) {
  for (char c : text) hash = (hash ^ static_cast<unsigned char>(c)) * kHashFactor;
  return hash;
}

// One point of a list: its address and a hash of its line.
struct PointEntry {
  PointAddress address;
  uint64_t hash = 0;
};

uint64_t address_key(const PointAddress& a) {
  return (uint64_t{a.zone} << 48) | (uint64_t{a.net} << 32) | (uint64_t{a.node} << 16) | a.point;
}

bool address_less(const PointAddress& a, const PointAddress& b) { return address_key(a) < address_key(b); }

// Reads a list's point lines one by one, each with the boss of the Boss
// line above it. Lines longer than a read are folded into one hash.
class ListPoints {
 public:
  ListPoints(TextFile& file, uint16_t default_zone) : file_(file), default_zone_(default_zone) {}

  // The next point of the list; false at its end.
  bool next(PointEntry& entry) {
    while (read_line()) {
      if (starts_with_ignoring_case(line_, "Boss,")) {
        read_boss();
      } else if (!line_.empty() && line_[0] == ',' && has_boss_) {
        size_t end = 0;
        uint16_t number = 0;
        if (read_numbers(std::string_view(line_).substr(1), "", &number, &end) != 1) continue;
        entry.address = {boss_.zone, boss_.net, boss_.node, number};
        entry.hash = hash_;
        return true;
      }
    }
    return false;
  }

 private:
  // The next whole line: its first piece in line_, the hash of all its pieces in hash_.
  bool read_line() {
    if (!read_raw_line(file_, line_)) return false;
    hash_ = fold_hash(kHashStart, line_);
    while (line_.back() != '\n' && read_raw_line(file_, rest_)) hash_ = fold_hash(hash_, rest_);
    return true;
  }

  void read_boss() {
    std::string_view text = std::string_view(line_).substr(5);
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
  std::string line_;
  std::string rest_;
  uint64_t hash_ = 0;
  PointAddress boss_;
  bool has_boss_ = false;
};

// The segment that holds each boss this week: the first one that named him.
class BossHolders {
 public:
  explicit BossHolders(std::vector<HeldBoss> held) : held_(std::move(held)) {
    std::stable_sort(held_.begin(), held_.end(),
                     [](const HeldBoss& a, const HeldBoss& b) { return address_less(a.boss, b.boss); });
    held_.erase(std::unique(held_.begin(), held_.end(),
                            [](const HeldBoss& a, const HeldBoss& b) { return a.boss == b.boss; }),
                held_.end());
  }
  uint32_t segment_of(const PointAddress& point) const {
    PointAddress boss{point.zone, point.net, point.node, 0};
    auto it = std::lower_bound(held_.begin(), held_.end(), boss,
                               [](const HeldBoss& a, const PointAddress& b) { return address_less(a.boss, b); });
    return it != held_.end() && it->boss == boss ? it->segment : kNoSegment;
  }

 private:
  std::vector<HeldBoss> held_;
};

void file_change(SegmentReports& reports, uint32_t segment, const PointAddress& address, ChangeKind kind) {
  SegmentChanges& changes = segment < reports.segments.size() ? reports.segments[segment].changes : reports.unheld;
  changes.points.push_back({address, kind});
  switch (kind) {
    case ChangeKind::added:
      ++changes.added;
      break;
    case ChangeKind::removed:
      ++changes.removed;
      break;
    case ChangeKind::changed:
      ++changes.changed;
      break;
  }
}

void sort_changes(SegmentChanges& changes) {
  std::sort(changes.points.begin(), changes.points.end(), [](const PointChange& a, const PointChange& b) {
    uint64_t ka = address_key(a.address);
    uint64_t kb = address_key(b.address);
    return ka != kb ? ka < kb : a.kind < b.kind;
  });
}

// The old list's points, sorted by address (points of one address in list order).
std::vector<PointEntry> read_old_points(TextFile& file, uint16_t default_zone) {
  std::vector<PointEntry> points;
  ListPoints reader(file, default_zone);
  PointEntry entry;
  while (reader.next(entry)) points.push_back(entry);
  points.shrink_to_fit();
  std::stable_sort(points.begin(), points.end(),
                   [](const PointEntry& a, const PointEntry& b) { return address_less(a.address, b.address); });
  return points;
}

}  // namespace

void compare_with_old_list(RunServices& ctx, const ListState& list) {
  SegmentReports& reports = ctx.reports;
  const Settings& settings = ctx.settings;
  if (!reports.settings.wanted() || settings.check_only_run || settings.diff_only_mode) return;
  if (list.old_list_name.empty() || list.old_list_failed) return;
  // The old list the difference file would take: both lists numbered.
  if (!has_numeric_extension(list.old_list_name) || !has_numeric_extension(settings.pointlist_name)) return;
  std::unique_ptr<TextFile> old_file = TextFile::open(ctx.platform, list.old_list_name, OpenMode::read);
  std::unique_ptr<TextFile> new_file = TextFile::open(ctx.platform, settings.pointlist_name, OpenMode::read);
  if (!old_file || !new_file) return;

  std::vector<PointEntry> old_points = read_old_points(*old_file, settings.default_zone);
  old_file->close();
  std::vector<bool> matched(old_points.size(), false);
  BossHolders holders(std::move(reports.held_bosses));
  reports.held_bosses.clear();

  ListPoints reader(*new_file, settings.default_zone);
  PointEntry entry;
  while (reader.next(entry)) {
    auto first = std::lower_bound(old_points.begin(), old_points.end(), entry.address,
                                  [](const PointEntry& a, const PointAddress& b) { return address_less(a.address, b); });
    // The same address met again takes the next old point of that address:
    // one with the same text when there is one, else the first left.
    size_t same = old_points.size();
    size_t other = old_points.size();
    for (auto it = first; it != old_points.end() && it->address == entry.address; ++it) {
      size_t index = static_cast<size_t>(it - old_points.begin());
      if (matched[index]) continue;
      if (it->hash == entry.hash) {
        same = index;
        break;
      }
      if (other == old_points.size()) other = index;
    }
    uint32_t segment = holders.segment_of(entry.address);
    if (same < old_points.size()) {
      matched[same] = true;
    } else if (other < old_points.size()) {
      matched[other] = true;
      file_change(reports, segment, entry.address, ChangeKind::changed);
    } else {
      file_change(reports, segment, entry.address, ChangeKind::added);
    }
  }
  new_file->close();
  for (size_t i = 0; i < old_points.size(); ++i) {
    if (!matched[i]) file_change(reports, holders.segment_of(old_points[i].address), old_points[i].address,
                                 ChangeKind::removed);
  }

  for (SegmentReport& segment : reports.segments) sort_changes(segment.changes);
  sort_changes(reports.unheld);
  PathParts old_name = split_path(list.old_list_name);
  reports.compared_with = old_name.base + old_name.extension;
}

}  // namespace torvex
