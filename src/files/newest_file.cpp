#include "files/newest_file.h"

#include <array>

#include "files/file_search.h"
#include "base/ascii_text.h"
#include "base/number_reader.h"
#include "base/path_parts.h"

namespace torvex {
namespace {

// ".BAD" holds a list that failed its read-back check, ".RPT" a segment report.
constexpr std::array<std::string_view, 10> kExcludedExtensions = {".BAK", ".BAT", ".EXE", ".COM", ".FON",
                                                                  ".T",   ".H",   ".999", ".RPT", ".BAD"};
constexpr std::string_view kArchiveVolumeLetters = "AJLRSZ";

// The modification date as one comparable number; the time of day is not used.
long date_key(Platform& platform, int64_t mtime) {
  LocalTime date = platform.local_time(mtime);
  return static_cast<long>(date.year) * 10000 + date.month * 100 + date.day;
}

}  // namespace

bool is_excluded_extension(std::string_view ext) {
  if (ext.size() <= 1) return true;  // no extension, or a bare dot
  if (ext[1] == '$') return true;  // a file being written (PNTLIST.$78) or a magic file's new copy
  for (std::string_view excluded : kExcludedExtensions) {
    if (equals_ignoring_case(ext, excluded)) return true;
  }
  // Segment reports kept beside their segments: ".RP" and a digit.
  if (ext.size() == 4 && upper_ascii(ext[1]) == 'R' && upper_ascii(ext[2]) == 'P' && is_digit(ext[3])) return true;
  return ext.size() == 4 && kArchiveVolumeLetters.find(upper_ascii(ext[1])) != std::string_view::npos &&
         is_digit(ext[2]) && is_digit(ext[3]);
}

bool is_numbered_extension(std::string_view ext) {
  return ext.size() == 4 && ext[0] == '.' && numbered_extension_value(ext);
}

int find_newest_file(Platform& platform, std::string_view pattern, std::string& found, std::string* first_match,
                     DirectoryListings* listings, std::string_view passed_over) {
  if (first_match) first_match->clear();
  FileSearch search;
  DirectoryEntry entry;
  if (find_first_match(platform, pattern, search, entry, listings) != 0) return -1;
  if (first_match) *first_match = entry.name;

  std::string first_plain;  // the first acceptable file without a number
  std::string newest;       // the best numbered file so far
  long newest_date = 0;
  int newest_number = -1;
  do {
    std::string ext = split_path(entry.name).extension;
    if (is_excluded_extension(ext)) continue;
    if (!passed_over.empty() && equals_ignoring_case(entry.name, passed_over)) continue;
    if (!is_numbered_extension(ext)) {
      if (first_plain.empty()) first_plain = entry.name;
      continue;
    }
    long date = date_key(platform, entry.mtime);
    int number = *numbered_extension_value(ext);
    if (newest_number < 0 || date > newest_date || (date == newest_date && number > newest_number)) {
      newest = entry.name;
      newest_date = date;
      newest_number = number;
    }
  } while (find_next_match(search, entry) == 0);

  if (newest_number >= 0) {
    found = newest;
  } else if (!first_plain.empty()) {
    found = first_plain;
  } else {
    return -1;
  }
  return 0;
}

}  // namespace torvex
