/*
 * Puts one path check, inside(), in front of each file and directory call overridden here and
 * hands the call to FakePlatform only when it passes. A refused call does not reach the base
 * class: it answers with false, a null pointer, an empty optional or not_locked. Calls with two
 * paths need both inside the root, which is fixed at construction.
 */
#include "support/confined_platform.h"

#include "platform/file_blocks.h"

namespace torvex::fuzzing {

// canonical() resolves links in the root, as inside() does in the paths it compares with it; it
// throws when the directory does not exist, so that must be created first.
ConfinedPlatform::ConfinedPlatform(std::filesystem::path root) : root_(std::filesystem::canonical(root)) {}

bool ConfinedPlatform::inside(const std::string& path) const {
  // The system cuts a name at its first NUL byte; such a name is refused.
  if (path.find('\0') != std::string::npos) return false;
  std::error_code error;
  // Resolves links and ".." before the comparison, yet accepts a path whose last parts do not
  // exist, as a file about to be created needs.
  std::filesystem::path full = std::filesystem::weakly_canonical(std::filesystem::absolute(path, error), error);
  if (error) return false;
  // Compares whole components, not characters: with root /tmp/w, /tmp/w/a uses up the root and
  // passes, while /tmp/wx stops at "wx" and is refused.
  auto [root_end, unused] = std::mismatch(root_.begin(), root_.end(), full.begin(), full.end());
  return root_end == root_.end();
}

std::unique_ptr<RawFile> ConfinedPlatform::open_file(const std::string& path, OpenMode mode) {
  return inside(path) ? FakePlatform::open_file(path, mode) : nullptr;
}

bool ConfinedPlatform::remove_file(const std::string& path, bool* missing) {
  if (inside(path)) return FakePlatform::remove_file(path, missing);
  // Reports a refused file as absent, not as one that could not be removed.
  if (missing) *missing = true;
  return false;
}

bool ConfinedPlatform::rename_file(const std::string& from, const std::string& to) {
  return inside(from) && inside(to) && FakePlatform::rename_file(from, to);
}

bool ConfinedPlatform::rename_without_replacing(const std::string& from, const std::string& to, bool* exists) {
  return inside(from) && inside(to) && FakePlatform::rename_without_replacing(from, to, exists);
}

bool ConfinedPlatform::link_file(const std::string& from, const std::string& to, bool* unsupported) {
  return inside(from) && inside(to) && FakePlatform::link_file(from, to, unsupported);
}

bool ConfinedPlatform::sync_directory(const std::string& directory) {
  // An empty name stands for the current directory in the check only; the base class gets it
  // unchanged.
  return inside(directory.empty() ? "." : directory) && FakePlatform::sync_directory(directory);
}

bool ConfinedPlatform::is_regular_file(const std::string& path) {
  return inside(path) && FakePlatform::is_regular_file(path);
}

std::optional<int64_t> ConfinedPlatform::file_mtime(const std::string& path) {
  if (!inside(path)) return std::nullopt;
  return FakePlatform::file_mtime(path);
}

std::optional<FileIdentity> ConfinedPlatform::file_identity(const std::string& path) {
  if (!inside(path)) return std::nullopt;
  return FakePlatform::file_identity(path);
}

std::optional<FileStatus> ConfinedPlatform::file_status(const std::string& path) {
  if (!inside(path)) return std::nullopt;
  return FakePlatform::file_status(path);
}

bool ConfinedPlatform::is_writable_directory(const std::string& path) {
  return inside(path) && FakePlatform::is_writable_directory(path);
}

bool ConfinedPlatform::list_directory(const std::string& directory, std::vector<DirectoryEntry>* entries) {
  return inside(directory.empty() ? "." : directory) && FakePlatform::list_directory(directory, entries);
}

bool ConfinedPlatform::change_directory(const std::string& directory) {
  return inside(directory) && FakePlatform::change_directory(directory);
}

LockResult ConfinedPlatform::lock_directory(const std::string& directory, std::unique_ptr<DirectoryLock>* lock) {
  if (inside(directory.empty() ? "." : directory)) return FakePlatform::lock_directory(directory, lock);
  // Drops any lock the caller's pointer still held, so not_locked comes with a null pointer.
  lock->reset();
  return LockResult::not_locked;
}

std::string raw_bytes(Platform& platform, const std::string& path) {
  std::string bytes;
  read_file_blocks(platform, path, 4096, [&bytes](std::string_view block) {
    bytes.append(block);
    return true;
  });
  return bytes;
}

}  // namespace torvex::fuzzing
