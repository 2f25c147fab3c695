// A temporary directory for a test, removed afterwards, with helpers to
// write and read files and to work inside it.
#pragma once

#include <filesystem>
#include <string>

namespace torvex::testing {

class TempDir {
 public:
  TempDir();
  ~TempDir();
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;

  const std::filesystem::path& path() const { return path_; }
  // The full path of a name inside the directory.
  std::string file(const std::string& name) const { return (path_ / name).string(); }
  // Writes bytes exactly as given.
  void write(const std::string& name, const std::string& bytes) const;
  // Reads bytes exactly as stored; empty when missing.
  std::string read(const std::string& name) const;
  bool exists(const std::string& name) const;
  // Sets a file's modification time (seconds since the epoch).
  void set_mtime(const std::string& name, int64_t seconds) const;

 private:
  std::filesystem::path path_;
};

// Makes a directory the working directory while it lives.
class ScopedWorkingDirectory {
 public:
  explicit ScopedWorkingDirectory(const std::filesystem::path& directory);
  ~ScopedWorkingDirectory();

 private:
  std::filesystem::path previous_;
};

// Days from 1970-01-01 to a date, for building clock values.
int64_t epoch_seconds(int year, int month, int day, int hour = 12, int minute = 0, int second = 0);

}  // namespace torvex::testing
