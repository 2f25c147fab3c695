// The platform of the fuzz targets: the test platform (fixed clock, captured
// console, no keys), with every file and directory access kept inside one
// working directory. A fuzzed item naming /dev/zero or a file elsewhere on
// the machine then finds nothing, as a missing file, instead of reading or
// writing outside.
#pragma once

#include <filesystem>
#include <string>

#include "support/fake_platform.h"

namespace torvex::fuzzing {

class ConfinedPlatform : public testing::FakePlatform {
 public:
  explicit ConfinedPlatform(std::filesystem::path root);

  std::unique_ptr<RawFile> open_file(const std::string& path, OpenMode mode) override;
  bool remove_file(const std::string& path, bool* missing = nullptr) override;
  bool rename_file(const std::string& from, const std::string& to) override;
  bool rename_without_replacing(const std::string& from, const std::string& to, bool* exists = nullptr) override;
  bool link_file(const std::string& from, const std::string& to, bool* unsupported = nullptr) override;
  bool sync_directory(const std::string& directory) override;
  bool is_regular_file(const std::string& path) override;
  std::optional<int64_t> file_mtime(const std::string& path) override;
  std::optional<FileIdentity> file_identity(const std::string& path) override;
  std::optional<FileStatus> file_status(const std::string& path) override;
  bool is_writable_directory(const std::string& path) override;
  bool list_directory(const std::string& directory, std::vector<DirectoryEntry>* entries) override;
  bool change_directory(const std::string& directory) override;
  LockResult lock_directory(const std::string& directory, std::unique_ptr<DirectoryLock>* lock) override;

 private:
  // True when path lies inside the root (the root itself included).
  bool inside(const std::string& path) const;

  std::filesystem::path root_;
};

// A file's bytes as stored, through the platform; empty when it cannot be read.
std::string raw_bytes(Platform& platform, const std::string& path);

}  // namespace torvex::fuzzing
