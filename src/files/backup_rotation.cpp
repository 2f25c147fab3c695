#include "files/backup_rotation.h"

#include <memory>

#include "files/pending_file.h"

namespace torvex {
namespace {

constexpr size_t kCopyBlock = 256 * 1024;

// Copies the bytes of from to a new file to, written under a temporary
// name and synced first, so that to is whole or missing.
bool copy_file(Platform& platform, const std::string& from, const std::string& to) {
  std::unique_ptr<RawFile> in = platform.open_file(from, OpenMode::read);
  if (!in) return false;
  PendingFile copy(platform, to);
  std::unique_ptr<TextFile> out = copy.open(OpenMode::write);
  if (!out) return false;
  std::string block(kCopyBlock, '\0');
  for (;;) {
    long n = in->read(block.data(), block.size());
    if (n < 0) return false;
    if (n == 0) break;
    out->write_raw(std::string_view(block.data(), static_cast<size_t>(n)));
  }
  return finish_file(*out) && copy.publish();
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
