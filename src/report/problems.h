// The problem table: every problem the program reports, with its code (also
// the exit status of a fatal report), its text and its reactions. Which of
// them can end a run is listed in ending_problems.h.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace torvex {

struct Settings;

enum class Problem : uint8_t {
  default_zone = 0,
  suspect_character = 3,
  log_file = 4,
  comma_required = 5,
  number_unreadable = 7,
  point_number_zero = 8,
  comment_file_missing = 9,
  output_file = 10,
  bak_delete = 11,
  bak_rename = 13,
  read_failed = 14,
  segment_unopened = 15,
  no_segment = 16,
  segment_not_found = 18,
  directory = 19,
  boss_without_points = 21,
  file_unopened = 22,
  name_rejected = 23,
  bad_option = 24,
  unknown_variable = 25,
  node_rejected = 27,
  keyword_invalid = 28,
  faulty_boss_line = 29,
  boss_excluded = 30,
  phone_error = 31,
  phone_excluded = 32,
  speed_error = 33,
  phone_same_as_boss = 35,
  leading_spaces = 36,
  one_word_name_warning = 37,
  one_word_name = 38,
  empty_field = 39,
  duplicate_flag = 40,
  redundant_flag = 41,
  illegal_flag = 42,
  illegal_user_flag = 43,
  flag_moved = 44,
  erroneous_flag = 45,
  invalid_keyword = 46,
  no_host_for_flag = 47,
  no_email_for_flag = 48,
  bad_host_for_flag = 49,
  bad_email_for_flag = 50,
  orphaned_ip_carrier = 51,
  orphaned_email_carrier = 52,
  read_back_failed = 60,
  another_run = 61,
  boss_remark = 62,
  duplicate_point = 63,
  copy_rename = 64,
  nodelist_checksum = 65,
  segment_changed = 66,
  segment_without_points = 67,
  old_list_failed = 68,
  stopped_by_signal = 69,
  segment_not_renewed = 70,
  too_many_bosses = 95,
  converter_failed = 96,
  operator_abort = 97,
  lists_too_different = 98,
  no_memory = 99,
};

// The number of a problem: shown nowhere, but the exit status of a fatal report.
constexpr int problem_code(Problem problem) { return static_cast<int>(problem); }

// What a report that is not fatal does with the line when no operator edits it.
enum class LineReaction : uint8_t {
  keep,
  skip,
  skip_if_suspects_refused,  // skipped when the suspect character mode is negative
};

struct ProblemRow {
  Problem problem;
  const char* text;  // the fixed text; texts built from pieces are composed in problem_text
  LineReaction reaction;
  bool abort_pause;  // "Press any key to abort." before going on (when the pause is on)
};

// The table row of a problem.
const ProblemRow& problem_row(Problem problem);
// The problem whose code is the number, or nullopt for a number the program never raises.
std::optional<Problem> problem_of_code(int code);

// The problem's message as shown after the line-number prefix, before the
// detail. name is the flag named inside the messages of problems 41 and 45;
// number is the figure of problem 96 (the converter's exit status).
std::string problem_text(const Settings& settings, Problem problem, std::optional<std::string_view> name,
                         std::optional<std::string_view> detail, int number);

// Whether a report that is not fatal drops the line when no operator edits it.
bool problem_skips_line(const Settings& settings, Problem problem);

}  // namespace torvex
