/*
 * Settles which two lists are compared and what the difference file is called. The new list is
 * judged first, because its extension supplies the old list's number in diff-only mode and can
 * complete the difference file's name. If either list fails its test, a message is logged and the
 * settings stay untouched.
 */
#include "diff/diff_names.h"

#include "report/log.h"
#include "base/ascii_text.h"
#include "base/calendar.h"
#include "base/number_reader.h"
#include "base/path_parts.h"
#include "report/run_services.h"

namespace torvex {
namespace {

// The number in a numeric extension (all its leading digits).
int extension_number(std::string_view extension) {
  // Position 0 is the dot, so ".207" gives 207.
  size_t pos = 1;
  return static_cast<int>(read_digits<unsigned>(extension, pos));
}

}  // namespace

bool has_numeric_extension(std::string_view path) {
  return numbered_extension_value(split_path(path).extension).has_value();
}

std::optional<DifferenceNames> choose_difference_names(RunServices& ctx, const std::string& old_list_name) {
  Settings& settings = ctx.settings;
  DifferenceNames names;
  names.new_list = settings.pointlist_name;
  if (!has_numeric_extension(names.new_list)) {
    log_message(ctx, format_text("%s has non-nummeric extension, can't make diff file.\n", names.new_list.c_str()),
                kLevelNotable);
    return std::nullopt;
  }
  std::string new_extension = split_path(names.new_list).extension;

  if (settings.diff_only_mode) {
    int year = current_year(ctx.platform);
    int day = step_back_week(extension_number(new_extension), year);
    // Padded to three digits, so that day 32 gives ".032" and passes the numeric test below.
    names.old_list = change_extension(names.new_list, format_text(".%03d", day));
  } else {
    names.old_list = old_list_name;
  }
  if (names.old_list.empty() || !has_numeric_extension(names.old_list)) {
    log_message(ctx, "Can't find old list to make diff file, sorry.\n", kLevelNotable);
    return std::nullopt;
  }

  if (settings.difference_file_name.empty()) settings.difference_file_name = kDefaultDifferenceFileName;
  // Changes the setting itself: with a new list ending in ".207" the default becomes
  // "P28-DIFF.207".
  if (split_path(settings.difference_file_name).extension.empty()) settings.difference_file_name += new_extension;
  names.difference_file = settings.difference_file_name;
  return names;
}

}  // namespace torvex
