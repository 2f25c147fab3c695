// Splitting paths into directory, base name and extension, and joining them.
// "/" separates directories; there is no drive part.
#pragma once

#include <string>
#include <string_view>

namespace torvex {

struct PathParts {
  std::string directory;  // with its trailing "/", or empty
  std::string base;       // base name without extension
  std::string extension;  // from the last dot of the file name, dot included, or empty
};

PathParts split_path(std::string_view path);
std::string join_path(const PathParts& parts);

// The path with its extension replaced by extension (added when there was none).
std::string change_extension(std::string_view path, std::string_view extension);

// The directory of a path without its trailing "/" ("" for none, "/" for the root).
std::string directory_of(std::string_view path);

// A file name inside a directory, with a "/" between them when the directory lacks one.
std::string path_in_directory(std::string_view directory, std::string_view name);

}  // namespace torvex
