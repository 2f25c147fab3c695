/*
 * Only the last part of the path is matched loosely; the directory is passed to the listing
 * exactly as written.
 */
#include "files/name_case.h"

#include <vector>

#include "base/ascii_text.h"
#include "base/path_parts.h"

namespace torvex {

std::string find_name_ignoring_case(Platform& platform, const std::string& path) {
  if (path.empty() || platform.is_regular_file(path)) return path;
  size_t slash = path.rfind('/');
  // The slash stays with the directory, so an entry's name can be appended directly.
  std::string directory = slash == std::string::npos ? "" : path.substr(0, slash + 1);
  std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
  std::vector<DirectoryEntry> entries;
  if (!platform.list_directory(directory, &entries)) return path;
  for (const DirectoryEntry& entry : entries) {
    if (equals_ignoring_case(entry.name, name)) return directory + entry.name;
  }
  return path;
}

}  // namespace torvex
