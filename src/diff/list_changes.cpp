#include "diff/list_changes.h"

#include <algorithm>
#include <cstring>
#include <optional>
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

constexpr uint64_t kHashFactor = 0x9E3779B97F4A7C15ULL;
constexpr uint64_t kMatched = 1;  // the lowest bit of a hash marks an old point met in the new list
constexpr uint32_t kNoSegment = static_cast<uint32_t>(-1);

// A hash of a line's text taken eight bytes a step; folds piece by piece.
uint64_t fold_hash(uint64_t hash, std::string_view text) {
  size_t at = 0;
  for (; at + 8 <= text.size(); at += 8) {
    uint64_t word;
    std::memcpy(&word, text.data() + at, 8);
    hash = (hash ^ word) * kHashFactor;
    hash ^= hash >> 29;
  }
  uint64_t tail = 0;
  std::memcpy(&tail, text.data() + at, text.size() - at);
  hash = (hash ^ tail ^ (uint64_t{text.size()} << 56)) * kHashFactor;
  return hash ^ (hash >> 32);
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

bool entry_less(const PointEntry& a, const PointEntry& b) {
  uint64_t ka = address_key(a.address);
  uint64_t kb = address_key(b.address);
  return ka != kb ? ka < kb : a.hash < b.hash;
}

// Reads a list's point lines one by one, each with the boss of the Boss
// line above it. A line longer than a read is folded into one hash.
class ListPoints {
 public:
  ListPoints(TextFile& file, uint16_t default_zone) : file_(file), default_zone_(default_zone) {}

  // The next point of the list; false at its end.
  bool next(PointEntry& entry) {
    while (read_line()) {
      if (line_.empty()) continue;
      if (line_[0] == ',') {
        if (!has_boss_) continue;
        uint16_t number = 0;
        if (read_numbers(line_.substr(1), "", &number) != 1) continue;
        entry.address = {boss_.zone, boss_.net, boss_.node, number};
        entry.hash = hash_ & ~kMatched;
        return true;
      }
      if (starts_with_ignoring_case(line_, "Boss,")) read_boss();
    }
    return false;
  }

 private:
  // The next whole line without its line end: its first piece in line_,
  // the hash of all its pieces in hash_.
  bool read_line() {
    if (std::optional<std::string_view> plain = file_.take_plain_line(kListLinePiece)) {
      line_ = *plain;
      hash_ = fold_hash(0, line_);
      return true;
    }
    if (!read_raw_line(file_, piece_)) return false;
    bool ended = piece_.back() == '\n';
    if (ended) piece_.pop_back();
    hash_ = fold_hash(0, piece_);
    while (!ended && read_raw_line(file_, rest_)) {
      ended = rest_.back() == '\n';
      if (ended) rest_.pop_back();
      hash_ = fold_hash(hash_, rest_);
    }
    line_ = piece_;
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

// The old list's points, sorted by address. A list mostly is already, as
// segments hold their bosses and points in order; expected is the number of
// points the new list holds, so that the room is taken once.
std::vector<PointEntry> read_old_points(TextFile& file, uint16_t default_zone, size_t expected) {
  std::vector<PointEntry> points;
  points.reserve(expected + expected / 16 + 16);
  ListPoints reader(file, default_zone);
  PointEntry entry;
  while (reader.next(entry)) points.push_back(entry);
  if (!std::is_sorted(points.begin(), points.end(), entry_less)) std::sort(points.begin(), points.end(), entry_less);
  return points;
}

// The old point the new one stands for: the next old point of its address
// not met yet, one with the same text first. Lists in the same order meet
// their points one after the other, so the point after the one met last is
// tried before the search.
class OldPoints {
 public:
  explicit OldPoints(std::vector<PointEntry> points) : points_(std::move(points)) {}

  enum class Found { same, other, none };

  Found meet(const PointEntry& entry) {
    if (next_ < points_.size() && points_[next_].address == entry.address && points_[next_].hash == entry.hash) {
      points_[next_].hash |= kMatched;
      ++next_;
      return Found::same;
    }
    auto first = std::lower_bound(points_.begin(), points_.end(), entry.address,
                                  [](const PointEntry& a, const PointAddress& b) { return address_less(a.address, b); });
    size_t other = points_.size();
    for (auto it = first; it != points_.end() && it->address == entry.address; ++it) {
      if (it->hash & kMatched) continue;
      size_t index = static_cast<size_t>(it - points_.begin());
      if (it->hash == entry.hash) return take(index, Found::same);
      if (other == points_.size()) other = index;
    }
    return other < points_.size() ? take(other, Found::other) : Found::none;
  }

  const std::vector<PointEntry>& points() const { return points_; }

 private:
  Found take(size_t index, Found found) {
    points_[index].hash |= kMatched;
    next_ = index + 1;
    return found;
  }

  std::vector<PointEntry> points_;
  size_t next_ = 0;
};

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

  OldPoints old_points(read_old_points(*old_file, settings.default_zone,
                                       static_cast<size_t>(std::max<int32_t>(list.points_written, 0))));
  old_file->close();
  BossHolders holders(std::move(reports.held_bosses));
  reports.held_bosses.clear();

  ListPoints reader(*new_file, settings.default_zone);
  PointEntry entry;
  while (reader.next(entry)) {
    switch (old_points.meet(entry)) {
      case OldPoints::Found::same:
        break;
      case OldPoints::Found::other:
        file_change(reports, holders.segment_of(entry.address), entry.address, ChangeKind::changed);
        break;
      case OldPoints::Found::none:
        file_change(reports, holders.segment_of(entry.address), entry.address, ChangeKind::added);
        break;
    }
  }
  new_file->close();
  for (const PointEntry& old : old_points.points()) {
    if (!(old.hash & kMatched)) {
      file_change(reports, holders.segment_of(old.address), old.address, ChangeKind::removed);
    }
  }

  for (SegmentReport& segment : reports.segments) sort_changes(segment.changes);
  sort_changes(reports.unheld);
  PathParts old_name = split_path(list.old_list_name);
  reports.compared_with = old_name.base + old_name.extension;
}

}  // namespace torvex
