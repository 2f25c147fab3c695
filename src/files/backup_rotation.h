// The backup of a file before a new file takes its place: an older backup
// goes, then the file gets the backup as a second name (a hard link, or a
// copy where the file system has none). The file itself stays in its place
// until the new one is renamed over it, so its name never goes missing.
#pragma once

#include <optional>
#include <string>

#include "platform/platform.h"
#include "report/problems.h"

namespace torvex {

// Why a backup failed, and the name to report with it.
struct BackupFailure {
  Problem problem;   // bak_delete or bak_rename
  std::string name;  // the backup that could not go, or the file that could not be backed up
};

// Removes backup (a missing one is no failure), then links or copies file
// to backup.
std::optional<BackupFailure> back_up_file(Platform& platform, const std::string& file, const std::string& backup);

}  // namespace torvex
