#include "merge/segment_merge.h"

#include <string>

#include "files/input_files.h"
#include "platform/text_input.h"
#include "report/log.h"
#include "report/report.h"
#include "report/segment_reports.h"
#include "merge/fidouser_conversion.h"
#include "list/list_checksum.h"
#include "list/phone_list.h"
#include "merge/merge_rules.h"
#include "base/number_reader.h"
#include "base/path_parts.h"
#include "report/run_services.h"
#include "base/cut_line_reader.h"
#include "merge/point_numbers.h"
#include "scan/line_text.h"
#include "scan/segment_format.h"
#include "validate/control_character_check.h"

namespace torvex {
namespace {

constexpr size_t kKeywordWidth = 36;
constexpr int kBossEditLimit = 250;
constexpr int kPointEditLimit = 255;
constexpr int kBossAddressColumn = 6;
constexpr int kPointNumberColumn = 2;

enum class LineKind { none, boss, point };

// One segment being merged: its per-segment state and the reused buffers.
class SegmentMerge {
 public:
  SegmentMerge(RunServices& ctx, PassTwo& pass, const std::string& file_name, int16_t format)
      : ctx_(ctx),
        state_(pass.merge),
        list_(pass.list),
        bosses_(pass.bosses),
        validate_(pass.validate),
        file_name_(file_name),
        format_(format),
        tracked_{ctx.settings.default_zone, ctx.settings.default_net, 0} {}

  void merge(TextFile& file) {
    while (read_cut_line(line_, kMergeLineSize, file)) {
      if (!line_.empty() && line_[0] == kCtrlZ) break;
      handle_line();
    }
    note_segment_lines(ctx_, line_number_);
  }

 private:
  void handle_line() {
    ++line_number_;
    if (!line_.empty() && line_[0] == ';') {
      if (line_.size() > 1 && line_[1] == 'E') {
        if (replace_control_characters(ctx_, line_, line_number_, file_name_) == Verdict::drop) return;
        line_ += '\n';
        write_list(line_);
      }
      return;
    }
    if (line_.empty() || line_[0] == ' ') return;
    LineKind kind = format_ == kFormatPoint ? point_format_line() : boss_format_line();
    if (kind != LineKind::none) merge_line(kind);
  }

  // A line of the St. Louis point format: nodelist lines give the bosses.
  LineKind point_format_line() {
    const std::string& line = line_;
    if (starts_with_ignoring_case(line, "ZONE,")) {
      number_after_comma(tracked_.zone);
      tracked_.net = tracked_.zone;
      start_net_boss();
      return LineKind::none;
    }
    if (starts_with_ignoring_case(line, "HOST,") || starts_with_ignoring_case(line, "REGION,")) {
      number_after_comma(tracked_.net);
      start_net_boss();
      return LineKind::none;
    }
    if (starts_with_ignoring_case(line, "POINT,")) {
      if (net_boss_pending_) {
        // Points before any node line belong to the boss zone:net/0.
        net_boss_pending_ = false;
        work_ = boss_line_text();
        enter_boss(tracked_);
        merge_line(LineKind::boss);
      }
      if (state_.boss_skip) return LineKind::none;
      work_.assign(line, line.find(','));
      return LineKind::point;
    }
    if (line[0] == ',' || starts_with_ignoring_case(line, "HUB,") || starts_with_ignoring_case(line, "HOLD,") ||
        starts_with_ignoring_case(line, "DOWN,") || starts_with_ignoring_case(line, "KENL,") ||
        starts_with_ignoring_case(line, "PVT,")) {
      number_after_comma(tracked_.node);
      net_boss_pending_ = false;
      work_ = boss_line_text();
      enter_boss(tracked_);
      return LineKind::boss;
    }
    return LineKind::none;
  }

  void start_net_boss() {
    tracked_.node = 0;
    net_boss_pending_ = true;
  }

  void number_after_comma(uint16_t& value) {
    read_number(std::string_view(line_).substr(line_.find(',') + 1), value);
  }

  std::string boss_line_text() const {
    std::string text = format_text("Boss,%u:%u/%u", tracked_.zone, tracked_.net, tracked_.node);
    if (ctx_.settings.boss_comma_mode == 2) text += ',';
    return text;
  }

  // A good Boss line: its address becomes the current boss.
  void enter_boss(const PointAddress& boss) {
    state_.boss_skip = false;
    boss_ = boss;
    boss_line_number_ = line_number_;
    written_points_.clear();  // each Boss line starts a block of its own
    note_boss_held(ctx_, boss);
  }

  // A line of the boss format (and of every format but the point format).
  LineKind boss_format_line() {
    if (starts_with_ignoring_case(line_, "BOSS,")) {
      work_ = line_;
      return boss_line();
    }
    // Before the segment's first Boss line the skip flag of an earlier
    // segment does not apply: such lines are dropped as points without boss.
    if (state_.boss_skip && boss_line_number_ != 0) return LineKind::none;
    if (line_[0] == ',') {
      // A point line is taken over as it was read, without a copy: the next
      // read refills line_ from scratch.
      work_.swap(line_);
      return LineKind::point;
    }
    // keyword_line makes work_ from line_ itself.
    return keyword_line();
  }

  LineKind boss_line() {
    for (;;) {
      PointAddress boss;
      if (starts_with_ignoring_case(work_, "BOSS,") && read_boss_address(boss)) {
        enter_boss(boss);
        return LineKind::boss;
      }
      LineFate answer = report_problem(ctx_, {.code = Problem::faulty_boss_line,
                                         .line_number = line_number_,
                                         .name = file_name_,
                                         .echo_line = work_,
                                         .caret_column = kBossAddressColumn,
                                         .edit_buffer = &work_,
                                         .edit_column = kBossAddressColumn,
                                         .edit_limit = kBossEditLimit});
      // In query mode the operator corrects the line or rejects it.
      if (answer == LineFate::drop || !ctx_.settings.query_mode) {
        state_.boss_skip = true;
        // A rejected Boss line still ends the points before the segment's first one.
        if (boss_line_number_ == 0) boss_line_number_ = line_number_;
        return LineKind::none;
      }
    }
  }

  bool read_boss_address(PointAddress& boss) const {
    std::string_view text = std::string_view(work_).substr(5);
    uint16_t v[3] = {0, 0, 0};
    if (read_numbers(text, ":/", v) == 3) {
      boss = {v[0], v[1], v[2]};
      return true;
    }
    if (read_numbers(text, "/", v + 1) == 2) {
      boss = {ctx_.settings.default_zone, v[1], v[2]};
      return true;
    }
    return false;
  }

  LineKind keyword_line() {
    size_t comma = line_.find(',');
    keyword_.assign(line_, 0, comma == std::string::npos ? line_.size() : comma);
    if (keyword_.size() > kKeywordWidth) keyword_.resize(kKeywordWidth);
    if (comma == std::string::npos) {
      work_.clear();
    } else {
      work_.assign(line_, comma);
    }
    if (keyword_ == "Point") return LineKind::point;
    Problem code = equals_ignoring_case(keyword_, "HOLD") || equals_ignoring_case(keyword_, "DOWN") ||
                       equals_ignoring_case(keyword_, "PVT") || equals_ignoring_case(keyword_, "KENL")
                   ? Problem::invalid_keyword
                   : Problem::keyword_invalid;
    report_problem(ctx_, {.code = code,
                          .line_number = line_number_,
                          .name = file_name_,
                          .detail = keyword_,
                          .echo_line = line_,
                          .caret_column = 1});
    return code == Problem::invalid_keyword ? LineKind::point : LineKind::none;
  }

  // Kill mask, the checks of its kind, validation, and the write.
  void merge_line(LineKind kind) {
    uint8_t status = boss_status(bosses_, boss_.zone, boss_.net, boss_.node);
    if (((status >> 3) & ctx_.settings.kill_mask & 0x0F) != 0) {
      if (kind == LineKind::boss) note_boss_left_out(ctx_, boss_, status);
      return;
    }

    bool boss_excluded = is_excluded_point(ctx_.settings, boss_.zone, boss_.net, boss_.node, 0);
    if (kind == LineKind::point) {
      ++list_.points_read;
      if (!check_point_line()) return;
      if (boss_excluded) return;
      state_.boss_has_points = true;
    } else if (!start_boss_entry(boss_excluded)) {
      return;
    }

    note_line_handed(ctx_, work_);
    if (validate_point_line(ctx_, validate_, work_, line_number_, boss_.zone, boss_.net, boss_.node) ==
        Verdict::drop) {
      if (kind == LineKind::boss) {
        // Taken out like a faulty Boss line: its ";" line goes, its points are dropped.
        set_list_back();
        state_.boss_has_points = true;
        state_.boss_skip = true;
      }
      return;
    }
    if (validate_.phone_entry.listed) write_phone_entry(ctx_, list_, validate_.phone_entry);
    note_line_written(ctx_, work_);
    if (kind == LineKind::point) note_point_written(ctx_, {boss_.zone, boss_.net, boss_.node, point_}, work_);
    work_ += '\n';
    write_list(work_);
    if (kind == LineKind::point) {
      ++list_.points_written;
      written_points_.add(point_);
    }
  }

  // Takes out a boss left without points, then writes the ";" line of the
  // new Boss line. False when the Boss line is not written.
  bool start_boss_entry(bool boss_excluded) {
    if (!state_.boss_has_points) {
      const BossUndoMark& mark = state_.undo_mark;
      set_list_back();
      report_problem(ctx_, {.code = Problem::boss_without_points,
                            .line_number = line_number_,
                            .name = file_name_,
                            .detail = format_text("%u:%u/%u", mark.zone, mark.net, mark.node)});
      state_.boss_has_points = true;
    }
    if (boss_excluded) {
      report_problem(ctx_, {.code = Problem::boss_excluded,
                            .line_number = line_number_,
                            .name = file_name_,
                            .detail = format_text("%u:%u/%u", boss_.zone, boss_.net, boss_.node),
                            .echo_line = work_,
                            .caret_column = 5});
      return false;
    }
    state_.boss_has_points = false;
    state_.undo_mark = {list_.file->tell(), list_.checksum.value(*list_.file), boss_.zone, boss_.net, boss_.node};
    write_list(";\n");
    note_boss_written(ctx_);
    return true;
  }

  void set_list_back() {
    // The seek writes out the bytes held, which the checksum takes before it
    // is set back.
    list_.file->seek(state_.undo_mark.position);
    list_.checksum.set_back(state_.undo_mark.position, state_.undo_mark.checksum);
    state_.list_set_back = true;
  }

  // Point number, point exclude list and sysop name. False drops the line.
  bool check_point_line() {
    if (boss_line_number_ == 0) return drop_point_without_boss();
    if (!check_point_number(point_)) return false;
    if (is_excluded_point(ctx_.settings, boss_.zone, boss_.net, boss_.node, point_)) {
      report_problem(ctx_, {.code = Problem::node_rejected,
                            .line_number = line_number_,
                            .name = file_name_,
                            .detail = format_text("%u:%u/%u.%u", boss_.zone, boss_.net, boss_.node, point_),
                            .echo_line = work_,
                            .caret_column = 2});
      return false;
    }
    return check_sysop_name();
  }

  // A point line before the segment's first Boss line has no boss: the
  // first one is reported, all of them are dropped.
  bool drop_point_without_boss() {
    if (!points_without_boss_reported_) {
      points_without_boss_reported_ = true;
      report_problem(ctx_, {.code = Problem::faulty_boss_line,
                            .line_number = line_number_,
                            .name = file_name_,
                            .echo_line = work_,
                            .caret_column = 1});
    }
    return false;
  }

  // The number after the leading comma, followed by a comma, and not yet
  // written under the current Boss line (compared as numbers: 007 is 7).
  bool check_point_number(uint16_t& point) {
    for (;;) {
      size_t pos = 1;
      uint16_t number = read_digits<uint16_t>(work_, pos);
      LineFate answer;
      if (pos > 1 && pos < work_.size() && work_[pos] == ',') {
        if (!written_points_.contains(number)) {
          point = number;
          return true;
        }
        answer = report_problem(ctx_, {.code = Problem::duplicate_point,
                                       .line_number = line_number_,
                                       .name = file_name_,
                                       .detail = format_text("%u", number),
                                       .echo_line = work_,
                                       .caret_column = kPointNumberColumn,
                                       .edit_buffer = &work_,
                                       .edit_column = kPointNumberColumn,
                                       .edit_limit = kPointEditLimit});
      } else {
        int column = static_cast<int>(pos) + 1;
        answer = report_problem(ctx_, {.code = Problem::comma_required,
                                       .line_number = line_number_,
                                       .name = file_name_,
                                       .echo_line = work_,
                                       .caret_column = column,
                                       .edit_buffer = &work_,
                                       .edit_column = column,
                                       .edit_limit = kPointEditLimit});
      }
      if (answer == LineFate::drop || !ctx_.settings.query_mode) return false;
    }
  }

  bool check_sysop_name() {
    // Blanks and underscores count alike in the name checks: without a name
    // exclude list a name of more than one word passes as the line holds it,
    // and the name is copied only for a list or a report.
    if (ctx_.settings.name_exclude_list.empty()) {
      const SysopFieldPlace place = find_sysop_field(work_, kSysopFieldWidth);
      if (!is_one_word_name(std::string_view(work_).substr(place.start, place.length))) return true;
    }
    size_t start = take_sysop_field(sysop_, work_, kSysopFieldWidth);
    std::string_view rest = std::string_view(sysop_).substr(leading_name_fill(sysop_));
    if (rest.empty() || is_excluded_name(ctx_.settings, rest)) {
      report_problem(ctx_, {.code = Problem::name_rejected,
                            .line_number = line_number_,
                            .name = file_name_,
                            .detail = sysop_,
                            .echo_line = work_,
                            .caret_column = static_cast<int>(start) + 1});
      return false;
    }
    while (is_one_word_name(sysop_)) {
      bool warning_only = ctx_.settings.single_word_names_allowed || is_single_word_name(ctx_.settings, sysop_);
      size_t old_length = sysop_.size();
      LineFate answer = report_problem(ctx_, {.code = warning_only ? Problem::one_word_name_warning : Problem::one_word_name,
                                         .line_number = line_number_,
                                         .detail = sysop_,
                                         .echo_line = work_,
                                         .caret_column = static_cast<int>(start + old_length),
                                         .edit_buffer = &sysop_,
                                         .edit_column = static_cast<int>(old_length) + 1,
                                         .edit_limit = kSysopEditLimit});
      if (answer == LineFate::drop) return false;
      if (answer == LineFate::keep) return true;
      replace_field_text(sysop_, work_, start, old_length, kWorkLineCapacity);
      if (!ctx_.settings.query_mode) return true;
    }
    return true;
  }

  void write_list(std::string_view text) {
    write_list_text(text, *list_.file);
  }

  RunServices& ctx_;
  MergeState& state_;
  ListState& list_;
  BossTable& bosses_;
  ValidateState& validate_;
  const std::string& file_name_;
  const int16_t format_;

  std::string line_;     // the line as read
  std::string work_;     // the text that will be written
  std::string keyword_;
  std::string sysop_;

  int32_t line_number_ = 0;
  PointAddress boss_;
  int32_t boss_line_number_ = 0;
  uint16_t point_ = 0;               // number of the point line being merged
  PointNumberSet written_points_;    // numbers written under the current Boss line
  PointAddress tracked_;
  // Point format: the tracked address has had no Boss line yet.
  bool net_boss_pending_ = true;
  bool points_without_boss_reported_ = false;
};

}  // namespace

void merge_segments(RunServices& ctx, PassTwo& pass) {
  const std::vector<std::string>& segments = ctx.settings.segment_list;
  for (size_t i = 0; i < segments.size(); ++i) {
    std::string file_name = segments[i];
    int16_t format = pass.merge.segment_formats[i];
    if ((format == kFormatFidoUser || format == kFormatReversedFidoUser) &&
        ctx.settings.pcmerge_path != kNeverConvertMark) {
      file_name = change_extension(segments[i], ".STL");
      if (compare_file_times(ctx, file_name, segments[i]) != 1) convert_fidouser_list(ctx, segments[i]);
      format = kFormatBoss;
    }
    std::unique_ptr<TextFile> file = open_text_input(ctx.platform, file_name);
    // Checked once the file is open, so that what is read is what was checked;
    // for a FidoUser list the list itself, not its converted copy.
    check_segment_unchanged(ctx, pass.merge.segment_statuses, i, segments[i]);
    if (!file) report_fatal(ctx, {.code = Problem::segment_unopened, .detail = file_name});
    log_message(ctx, format_text("Pass2, reading segment: %s \n", file_name.c_str()), kLevelInfo);
    int32_t points_read_before = pass.list.points_read;
    int32_t points_written_before = pass.list.points_written;
    begin_segment_report(ctx, i, ReportPass::merge);
    SegmentMerge(ctx, pass, file_name, format).merge(*file);
    int32_t written = pass.list.points_written - points_written_before;
    note_segment_points(ctx, written, pass.list.points_read - points_read_before - written);
    // An empty or unreadable segment would take its net out of the list
    // without a word.
    if (written == 0) report_problem(ctx, {.code = Problem::segment_without_points, .detail = segments[i]});
    end_segment_report(ctx);
    file->close();
  }
  // Lines taken out again may have left their bytes behind the list's end.
  if (pass.merge.list_set_back) pass.list.file->truncate(pass.list.file->tell());
}

}  // namespace torvex
