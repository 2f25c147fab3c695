/*
 * Keeps one constant table that ties each problem to the first piece of its text and to what
 * happens to the input line it concerns, and answers from it by linear search. problem_row is the
 * lookup the others build on: problem_text copies the row's text and completes it for a few
 * problems, and problem_skips_line turns the row's reaction into yes or no. problem_of_code goes
 * the other way, from a number to the problem. Nothing is kept between calls, so they may come in
 * any order.
 */
#include "report/problems.h"

#include "base/format_text.h"
#include "base/settings.h"

namespace torvex {
namespace {

// Short names for the two reactions that depend on no setting; suspect_character is the one row
// that takes the third, conditional reaction.
constexpr LineReaction kKeep = LineReaction::keep;
constexpr LineReaction kSkip = LineReaction::skip;

// Texts of the problems made of several pieces hold their first piece here.
constexpr ProblemRow kProblems[] = {
    {Problem::default_zone, "Warning: default ZONE (", kKeep, false},
    {Problem::suspect_character, "Warning: Suspect character", LineReaction::skip_if_suspects_refused, false},
    {Problem::log_file, "Error opening logfile.", kSkip, false},
    {Problem::comma_required, "Error: comma required.", kSkip, false},
    {Problem::number_unreadable, "Error scannning number.", kSkip, false},
    {Problem::point_number_zero, "0 is not a legal pointnumber.", kSkip, false},
    {Problem::comment_file_missing, "Header/trailer file not found: ", kKeep, false},
    {Problem::output_file, "Can't open output file: ", kSkip, false},
    {Problem::bak_delete, "Can't delete old .BAK file: ", kSkip, false},
    {Problem::bak_rename, "Can't rename old file to .BAK: ", kSkip, false},
    {Problem::read_failed, "Error reading nodelist segment: ", kSkip, false},
    {Problem::segment_unopened, "Error opening input point list: ", kSkip, false},
    {Problem::no_segment, "No input segment list provided.", kSkip, true},
    {Problem::segment_not_found, "Can't find pointlist input segment: ", kSkip, true},
    {Problem::directory, "Error changing/retrieving directory: ", kSkip, true},
    {Problem::boss_without_points, "Warning: Boss without points : ", kSkip, false},
    {Problem::file_unopened, "Error opening file: ", kSkip, false},
    {Problem::name_rejected, "Warning: ", kSkip, false},
    {Problem::bad_option, "Unknown/unvalid option : ", kSkip, false},
    {Problem::unknown_variable, "Unknown environment variable : ", kSkip, false},
    {Problem::node_rejected, "Warning: Nodenumber rejected : ", kKeep, false},
    {Problem::keyword_invalid, "Line rejected, keyword unvalid: ", kKeep, false},
    {Problem::faulty_boss_line, "Faulty BOSS line, ", kKeep, false},
    {Problem::boss_excluded, "Boss in exclude list, all his ponts skipped : ", kKeep, false},
    {Problem::phone_error, "Error in phone nr; forced Unpublished: ", kKeep, false},
    {Problem::phone_excluded, "Phonenr excluded; forced to Unpublished: ", kKeep, false},
    {Problem::speed_error, "Error in speed field; forced to ", kKeep, false},
    {Problem::phone_same_as_boss, "Phonenr same as boss; forced to Unpublished: ", kKeep, false},
    {Problem::leading_spaces, "Warning: Leading space(s) removed: ", kKeep, false},
    {Problem::one_word_name_warning, "Warning: Sysop name is one word only: ", kKeep, false},
    {Problem::one_word_name, "Sysop name is one word only: ", kSkip, false},
    {Problem::empty_field, "Empty field replaced by '_'", kKeep, false},
    {Problem::duplicate_flag, "Duplicate flag removed: ", kKeep, false},
    {Problem::redundant_flag, "Redundant flag ", kKeep, false},
    {Problem::illegal_flag, "Illegal flag removed: ", kKeep, false},
    {Problem::illegal_user_flag, "Illegal user flag removed: ", kKeep, false},
    {Problem::flag_moved, "Flag moved to regular flag field: ", kKeep, false},
    {Problem::erroneous_flag, "Erroneus flag ", kKeep, false},
    {Problem::invalid_keyword, "Invalid keyword removed: ", kKeep, false},
    {Problem::no_host_for_flag, "No associated fqdn/ip-quad, flag removed: ", kKeep, false},
    {Problem::no_email_for_flag, "No associated e-mail address, flag removed: ", kKeep, false},
    {Problem::bad_host_for_flag, "Missing/invalid fqdn/ip-quad, flag removed: ", kKeep, false},
    {Problem::bad_email_for_flag, "Missing/invalid e-mail address, flag removed: ", kKeep, false},
    {Problem::orphaned_ip_carrier, "Orphaned IP carrier flag removed: ", kKeep, false},
    {Problem::orphaned_email_carrier, "Orphaned e-mail carrier flag removed: ", kKeep, false},
    {Problem::read_back_failed, "Verification failed: ", kKeep, false},
    {Problem::another_run, "Another run is working in: ", kKeep, false},
    {Problem::boss_remark, "Text after boss address removed: ", kKeep, false},
    {Problem::duplicate_point, "Duplicate point number: ", kSkip, false},
    {Problem::copy_rename, "Can't rename new copy to: ", kKeep, false},
    {Problem::nodelist_checksum, "Nodelist checksum wrong: ", kKeep, false},
    {Problem::segment_changed, "Segment changed during the run: ", kKeep, false},
    {Problem::segment_without_points, "Segment gives no points: ", kKeep, false},
    {Problem::old_list_failed, "Old list failed its check, no difference file: ", kKeep, false},
    {Problem::stopped_by_signal, "Stopped by signal: ", kKeep, false},
    {Problem::segment_not_renewed, "Segment not renewed since: ", kKeep, false},
    {Problem::too_many_bosses, "Too many bosses..", kKeep, false},
    {Problem::converter_failed, "Error %d", kKeep, false},
    {Problem::operator_abort, "User abort or timeout.", kKeep, false},
    {Problem::lists_too_different, "Files too different, can't complete diff file.", kKeep, false},
    {Problem::no_memory, "Not enough memory.", kKeep, false},
};

}  // namespace

// The reference points into the constant table and stays valid for the whole run. Rows are found
// by their enumerator, not by position, so a new row may stand anywhere but in front, where it
// would become the fallback below.
const ProblemRow& problem_row(Problem problem) {
  for (const ProblemRow& row : kProblems) {
    if (row.problem == problem) return row;
  }
  return kProblems[0];  // every enumerator has its row
}

// Compares the code of each row in turn, so a number is known only if its problem has a row.
// Unlike problem_row it has no fallback: an unknown number gives nullopt, which the caller must
// test before using the result.
std::optional<Problem> problem_of_code(int code) {
  for (const ProblemRow& row : kProblems) {
    if (problem_code(row.problem) == code) return row.problem;
  }
  return std::nullopt;
}

// Builds the text without a line end. The name enters it only for redundant_flag and
// erroneous_flag, and the number only for converter_failed; detail is merely tested for being
// empty, its content is never added. Other problems return their row's text unchanged, often
// ending in a colon and a blank.
std::string problem_text(const Settings& settings, Problem problem, std::optional<std::string_view> name,
                         std::optional<std::string_view> detail, int number) {
  std::string text = problem_row(problem).text;
  // A copy as std::string, because a string_view cannot be joined with + to the literals below; an
  // absent name becomes an empty one.
  std::string flag_name(name.value_or(""));
  switch (problem) {
    case Problem::default_zone:
      // With default zone 2 the whole text reads "Warning: default ZONE (2) used."
      text += format_text("%d", settings.default_zone) + ") used.";
      break;
    case Problem::name_rejected:
      // An absent detail and an empty one differ here: only a detail that is given but empty
      // yields "Warning: Empty Name rejected : ", while no detail at all gives "Warning: Name
      // rejected : ".
      if (detail && detail->empty()) text += "Empty ";
      text += "Name rejected : ";
      break;
    case Problem::faulty_boss_line:
      text += settings.query_mode ? "no boss, no points." : "all his points skipped.";
      break;
    case Problem::redundant_flag:
      // For the name ABC this gives "Redundant flag ABC removed due to ", left open at the end:
      // the flag that caused the removal is not part of the returned text.
      text += flag_name + " removed due to ";
      break;
    case Problem::erroneous_flag:
      text += flag_name + " replaced by ";
      break;
    case Problem::converter_failed:
      // Assigns instead of appending, since the row's text still holds the bare %d. Number 3 gives
      // "Error 3 calling PcMerge."
      text = format_text("Error %d", number) + " calling PcMerge.";
      break;
    default:
      break;
  }
  return text;
}

// Tells whether the input line a problem was found in is dropped. The answer comes from the
// table's reaction alone, except for the conditional one, which also needs the settings.
bool problem_skips_line(const Settings& settings, Problem problem) {
  switch (problem_row(problem).reaction) {
    case LineReaction::skip:
      return true;
    case LineReaction::skip_if_suspects_refused:
      // A negative mode refuses lines with suspect characters; with 0 or more the problem leaves
      // the line in.
      return settings.suspect_character_mode < 0;
    case LineReaction::keep:
      break;
  }
  // Reached by keep, and also the answer for a reaction added to the enumeration without a case
  // here: the line is then kept.
  return false;
}

}  // namespace torvex
