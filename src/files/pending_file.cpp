/*
 * Runs a file from its temporary name to its final one. PendingFile derives the temporary name,
 * opens it, and renames it once the caller has written it and finish_file has succeeded; its
 * destructor deletes whatever was not settled. The three renames share one shape: hold signals,
 * rename, mark as settled, sync the directory.
 */
#include "files/pending_file.h"

#include "base/ascii_text.h"
#include "base/path_parts.h"

namespace torvex {
namespace {

// Stop signals wait while a name changes and its directory is synced.
class SignalsHeld {
 public:
  explicit SignalsHeld(Platform& platform) : platform_(platform) { platform_.hold_signals(); }
  ~SignalsHeld() { platform_.release_signals(); }
  SignalsHeld(const SignalsHeld&) = delete;
  SignalsHeld& operator=(const SignalsHeld&) = delete;

 private:
  Platform& platform_;
};

}  // namespace

std::string temporary_name_for(const std::string& final_name) {
  PathParts parts = split_path(final_name);
  const std::string& extension = parts.extension;
  // The dot is never part of the tail: ".278" has four characters and gives "78", ".H" gives "H",
  // and no extension or a lone dot gives nothing, so the temporary extension is ".$".
  std::string tail = extension.size() > 1 ? extension.substr(extension.size() > 3 ? extension.size() - 2 : 1) : "";
  parts.extension = ".$" + tail;
  std::string name = join_path(parts);
  // A final name that already has such an extension (X.$78): another one.
  if (name == final_name) {
    // X.$78 would map to itself and gets X.$$$ instead; X.$$$ gets X.$$.
    parts.extension = parts.extension == ".$$$" ? ".$$" : ".$$$";
    name = join_path(parts);
  }
  return name;
}

PendingFile::PendingFile(Platform& platform, std::string final_name, std::string temporary_name)
    : platform_(platform), final_name_(std::move(final_name)), temporary_name_(std::move(temporary_name)) {
  if (temporary_name_.empty()) temporary_name_ = temporary_name_for(final_name_);
}

PendingFile::~PendingFile() {
  if (!settled_) platform_.remove_file(temporary_name_);
}

std::unique_ptr<TextFile> PendingFile::open(OpenMode mode) { return TextFile::open(platform_, temporary_name_, mode); }

bool PendingFile::publish() {
  SignalsHeld held(platform_);
  if (!platform_.rename_file(temporary_name_, final_name_)) return false;
  // Set only after the rename succeeded, so that after a failure the destructor still deletes the
  // temporary file.
  settled_ = true;
  platform_.sync_directory(directory_of(final_name_));
  return true;
}

bool PendingFile::publish_as_new(const std::string& name, bool* exists) {
  SignalsHeld held(platform_);
  if (!platform_.rename_without_replacing(temporary_name_, name, exists)) return false;
  settled_ = true;
  final_name_ = name;
  platform_.sync_directory(directory_of(name));
  return true;
}

bool PendingFile::keep_as(const std::string& name) {
  SignalsHeld held(platform_);
  if (!platform_.rename_file(temporary_name_, name)) return false;
  settled_ = true;
  platform_.sync_directory(directory_of(name));
  return true;
}

void remove_leftover_files(Platform& platform, const std::string& directory, const std::string& base) {
  std::vector<DirectoryEntry> entries;
  if (!platform.list_directory(directory, &entries)) return;
  for (const DirectoryEntry& entry : entries) {
    PathParts parts = split_path(entry.name);
    if (parts.extension.starts_with(".$") && equals_ignoring_case(parts.base, base)) {
      platform.remove_file(path_in_directory(directory, entry.name));
    }
  }
}

bool finish_file(TextFile& file) {
  bool synced = file.sync();
  // Close comes first in the expression so that the file is closed even when the sync failed.
  return file.close() && synced;
}

}  // namespace torvex
