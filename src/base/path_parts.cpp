/*
 * Cuts paths at the last slash and the last dot; the parts keep their separators, so join_path
 * restores the path by plain concatenation.
 */
#include "base/path_parts.h"

namespace torvex {

PathParts split_path(std::string_view path) {
  PathParts parts;
  size_t slash = path.rfind('/');
  size_t name_start = slash == std::string_view::npos ? 0 : slash + 1;
  parts.directory = std::string(path.substr(0, name_start));
  std::string_view name = path.substr(name_start);
  // Searched in the name alone, so "v1.2/list" has no extension; "a/b.tar.gz" gives "a/", "b.tar"
  // and ".gz", while ".cfg" has an empty base.
  size_t dot = name.rfind('.');
  if (dot == std::string_view::npos) {
    parts.base = std::string(name);
  } else {
    parts.base = std::string(name.substr(0, dot));
    parts.extension = std::string(name.substr(dot));
  }
  return parts;
}

std::string join_path(const PathParts& parts) { return parts.directory + parts.base + parts.extension; }

std::string change_extension(std::string_view path, std::string_view extension) {
  PathParts parts = split_path(path);
  parts.extension = std::string(extension);
  return join_path(parts);
}

std::string directory_of(std::string_view path) {
  std::string directory = split_path(path).directory;
  if (directory.size() > 1 && directory.back() == '/') directory.pop_back();
  return directory;
}

std::string path_in_directory(std::string_view directory, std::string_view name) {
  std::string path(directory);
  // An empty directory adds no "/", or a relative name would become one under the root.
  if (!path.empty() && path.back() != '/') path += '/';
  return path.append(name);
}

}  // namespace torvex
