// The directory search over plain files: first match and next match for a
// pattern path, each match with its name and modification time.
#pragma once

#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "platform/platform.h"

namespace torvex {

struct FileSearch {
  std::string file_pattern;       // the pattern's file part, "#" and "@" kept
  std::string directory_pattern;  // the same with "#" and "@" as "?"
  std::vector<DirectoryEntry> entries;
  size_t next = 0;  // the entry to look at next
};

// Directory listings kept for a stretch of the run in which no file of the
// searched directories is made or removed (pass 1 and the list name after
// it): each directory is then listed once, not once per name looked for.
struct DirectoryListings {
  std::map<std::string, std::vector<DirectoryEntry>, std::less<>> listed;
};

// Starts a search for pattern (a path whose file part may hold "?", "*",
// "#", "@") in the pattern's directory. 0 with entry set to the first
// match; nonzero when nothing matches or the directory cannot be read.
// With listings given, a directory listed before is not listed again.
int find_first_match(Platform& platform, std::string_view pattern, FileSearch& search, DirectoryEntry& entry,
                     DirectoryListings* listings = nullptr);

// 0 with entry set to the next match; nonzero when there is none more.
int find_next_match(FileSearch& search, DirectoryEntry& entry);

}  // namespace torvex
