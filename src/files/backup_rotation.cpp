#include "files/backup_rotation.h"

#include <memory>

#include "base/path_parts.h"
#include "files/pending_file.h"
#include "platform/file_blocks.h"

namespace torvex {
namespace {

constexpr size_t kCopyBlock = 256 * 1024;

// Copies the bytes of from to a new file to, written under a temporary
// name and synced first, so that to is whole or missing.
bool copy_file(Platform& platform, const std::string& from, const std::string& to) {
  PendingFile copy(platform, to);
  std::unique_ptr<TextFile> out = copy.open(OpenMode::write);
  if (!out) return false;
  bool read = read_file_blocks(platform, from, kCopyBlock, [&out](std::string_view bytes) {
    out->write_raw(bytes);
    return true;
  });
  return read && finish_file(*out) && copy.publish();
}

}  // namespace

std::optional<BackupFailure> back_up_file(Platform& platform, const std::string& file, const std::string& backup) {
  bool missing = false;
  if (!platform.remove_file(backup, &missing) && !missing) return BackupFailure{Problem::bak_delete, backup};
  bool unsupported = false;
  if (platform.link_file(file, backup, &unsupported)) {
    platform.sync_directory(directory_of(backup));
    return std::nullopt;
  }
  if (unsupported && copy_file(platform, file, backup)) return std::nullopt;
  return BackupFailure{Problem::bak_rename, file};
}

}  // namespace torvex
