// The names of the two lists and of the difference file.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace torvex {

struct RunServices;

constexpr std::string_view kDefaultDifferenceFileName = "P28-DIFF";

struct DifferenceNames {
  std::string old_list;
  std::string new_list;
  std::string difference_file;
};

// True when the three characters after the extension's dot are digits.
bool has_numeric_extension(std::string_view path);

// Chooses the names for this run: the new list is the pointlist name, the
// old list the one the list writer left or, in diff-only mode, the new
// list's number one week back. Completes the difference file name setting.
// Logs why and gives nullopt when no difference file can be made.
std::optional<DifferenceNames> choose_difference_names(RunServices& ctx, const std::string& old_list_name);

}  // namespace torvex
