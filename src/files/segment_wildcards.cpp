// Expansion of a wildcard segment name into segment list entries.
#include <algorithm>

#include "files/file_search.h"
#include "files/input_files.h"
#include "base/ascii_text.h"
#include "base/path_parts.h"
#include "report/run_services.h"

namespace torvex {
void expand_segment_wildcards(RunServices& ctx, const std::string& pattern) {
  std::vector<std::string>& segments = ctx.settings.segment_list;
  PathParts parts = split_path(pattern);
  // Without an extension the pattern stands for base names, each of which
  // is later resolved to its newest numbered file.
  bool base_names_only = parts.extension.empty();
  if (base_names_only) parts.extension = ".???";
  std::string search_pattern = join_path(parts);

  const size_t first = segments.size();
  FileSearch search;
  DirectoryEntry match;
  for (int result = find_first_match(ctx.platform, search_pattern, search, match);
       result == 0 && segments.size() < kMaxSegments; result = find_next_match(search, match)) {
    std::string entry = parts.directory + (base_names_only ? split_path(match.name).base : match.name);
    if (entry.size() > kFileNameWidth) entry.resize(kFileNameWidth);
    if (base_names_only) {
      auto repeated = std::find_if(segments.begin() + static_cast<std::ptrdiff_t>(first), segments.end(),
                                   [&](const std::string& given) { return equals_ignoring_case(given, entry); });
      if (repeated != segments.end()) continue;
    }
    segments.push_back(std::move(entry));
  }

  if (segments.size() - first > 1) {
    std::stable_sort(segments.begin() + static_cast<std::ptrdiff_t>(first), segments.end(), less_ignoring_case);
  }
}

}  // namespace torvex
