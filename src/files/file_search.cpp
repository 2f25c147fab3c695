/*
 * Takes one listing of a directory into the caller's FileSearch and then walks that snapshot:
 * find_first_match fills it, and each find_next_match resumes at search.next. A name counts only
 * when it passes both the looser directory pattern and the full file pattern.
 */
#include "files/file_search.h"

#include "files/wildcard_match.h"
#include "base/path_parts.h"

namespace torvex {

int find_first_match(Platform& platform, std::string_view pattern, FileSearch& search, DirectoryEntry& entry,
                     DirectoryListings* listings) {
  PathParts parts = split_path(pattern);
  search.file_pattern = parts.base + parts.extension;
  search.directory_pattern = search.file_pattern;
  for (char& c : search.directory_pattern) {
    if (c == '#' || c == '@') c = '?';
  }
  search.next = 0;
  if (listings) {
    if (auto kept = listings->listed.find(parts.directory); kept != listings->listed.end()) {
      search.entries = kept->second;
      return find_next_match(search, entry);
    }
  }
  if (!platform.list_directory(parts.directory, &search.entries)) {
    // Emptied so that a find_next_match after this failure returns -1 as well.
    search.entries.clear();
    return -1;
  }
  // A directory that cannot be listed is tried again at the next name.
  if (listings) listings->listed.emplace(parts.directory, search.entries);
  return find_next_match(search, entry);
}

int find_next_match(FileSearch& search, DirectoryEntry& entry) {
  while (search.next < search.entries.size()) {
    // next moves on before the tests, so the following call starts behind a match.
    const DirectoryEntry& candidate = search.entries[search.next++];
    if (directory_pattern_match(search.directory_pattern, candidate.name) &&
        wildcard_match(search.file_pattern, candidate.name)) {
      entry = candidate;
      return 0;
    }
  }
  return -1;
}

}  // namespace torvex
