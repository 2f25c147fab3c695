// The rotation of a file to its backup name before a new file takes its
// place: an older backup goes, then the file is renamed.
#pragma once

#include <optional>
#include <string>

#include "platform/platform.h"
#include "report/problems.h"

namespace torvex {

// Why a rotation failed, and the name to report with it.
struct BackupFailure {
  Problem problem;   // bak_delete or bak_rename
  std::string name;  // the backup that could not go, or the file that could not be renamed
};

// Removes backup (a missing one is no failure), then renames file to backup.
std::optional<BackupFailure> rotate_to_backup(Platform& platform, const std::string& file, const std::string& backup);

}  // namespace torvex
