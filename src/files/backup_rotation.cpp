/*
 * Clears the backup name first and renames second, so when the removal fails the file still has
 * its own name.
 */
#include "files/backup_rotation.h"

namespace torvex {

std::optional<BackupFailure> rotate_to_backup(Platform& platform, const std::string& file, const std::string& backup) {
  bool missing = false;
  if (!platform.remove_file(backup, &missing) && !missing) return BackupFailure{Problem::bak_delete, backup};
  if (!platform.rename_file(file, backup)) return BackupFailure{Problem::bak_rename, file};
  return std::nullopt;
}

}  // namespace torvex
