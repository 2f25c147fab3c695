// Publishing a file: it is written under a temporary name in its own
// directory, written out and synced, and only then put under its final name
// by one rename over it, after which the directory is synced. A run that
// stops early leaves the final name as it was, and the temporary file goes
// with the PendingFile that named it.
#pragma once

#include <memory>
#include <string>

#include "platform/platform.h"
#include "platform/text_file.h"

namespace torvex {

// The temporary name beside a final name: its extension becomes "$" and
// the extension's last two characters (PNTLIST.278 gives PNTLIST.$78,
// SEG280.RPT gives SEG280.$PT). Never the final name itself.
std::string temporary_name_for(const std::string& final_name);

class PendingFile {
 public:
  // The temporary file beside final_name, or under temporary_name when given.
  PendingFile(Platform& platform, std::string final_name, std::string temporary_name = {});
  // Deletes the temporary file unless it was published or kept.
  ~PendingFile();
  PendingFile(const PendingFile&) = delete;
  PendingFile& operator=(const PendingFile&) = delete;

  const std::string& final_name() const { return final_name_; }
  const std::string& temporary_name() const { return temporary_name_; }

  // Opens the temporary file in text mode; nullptr when it cannot be created.
  std::unique_ptr<TextFile> open(OpenMode mode);
  // Puts the written and synced temporary file in the final name's place
  // and syncs the directory, with stop signals held meanwhile. False when
  // the rename failed: the final name then keeps what it had.
  bool publish();
  // The same under a new name that must not exist yet: false when it
  // failed, *exists telling that the name was taken.
  bool publish_as_new(const std::string& name, bool* exists);
  // Keeps the temporary file under another name (".BAD" for a file that
  // failed its check); false when that rename failed.
  bool keep_as(const std::string& name);
  // Leaves the temporary file where it is, for the keeper to look at.
  void leave() { settled_ = true; }

 private:
  Platform& platform_;
  std::string final_name_;
  std::string temporary_name_;
  bool settled_ = false;  // published or kept: nothing to delete
};

// Deletes the temporary files that earlier runs left in directory: the
// files of the base name (letter case ignored) whose extension begins with "$".
void remove_leftover_files(Platform& platform, const std::string& directory, const std::string& base);

// Writes out, syncs and closes a file that is to be published; false when
// any write, the sync or the close failed.
bool finish_file(TextFile& file);

}  // namespace torvex
