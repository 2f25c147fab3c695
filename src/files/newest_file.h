// Choosing the newest acceptable file among the matches of a pattern.
#pragma once

#include <string>
#include <string_view>

#include "files/file_search.h"
#include "platform/platform.h"

namespace torvex {

// True for extensions that are never taken as input: none at all, backups,
// programs, the program's own side files, ".999" and archive volumes
// (A, J, L, R, S or Z followed by two digits). ext holds its dot.
bool is_excluded_extension(std::string_view ext);

// True when ext is a dot followed by exactly three digits.
bool is_numbered_extension(std::string_view ext);

// Chooses among the matches of pattern: the numbered file with the latest
// modification date (the higher number on the same date), else the first
// acceptable match. 0 with found set to the name (no directory); -1 when no
// acceptable file matches. first_match (when given) receives the name of
// the first match of the search, acceptable or not, or stays empty.
// listings (when given) keeps the directory listings for later searches.
// A file named passed_over (no directory) is never chosen.
int find_newest_file(Platform& platform, std::string_view pattern, std::string& found,
                     std::string* first_match = nullptr, DirectoryListings* listings = nullptr,
                     std::string_view passed_over = {});

}  // namespace torvex
