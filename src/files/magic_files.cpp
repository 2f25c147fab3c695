#include "files/magic_files.h"

#include <algorithm>
#include <memory>
#include <optional>
#include <vector>

#include "files/name_case.h"
#include "platform/text_file.h"
#include "files/backup_rotation.h"
#include "files/pending_file.h"
#include "report/log.h"
#include "report/report.h"
#include "base/ascii_text.h"
#include "base/path_parts.h"
#include "report/run_services.h"
#include "base/cut_line_reader.h"

namespace torvex {
namespace {

constexpr std::string_view kNewCopyExtension = ".$NW";
constexpr std::string_view kBackupExtension = ".BAK";
constexpr size_t kCompressionSearchWidth = 5;  // the dot is looked for among the last five characters

// Splits off the word at the start of text, up to a blank or the end; text
// keeps what follows the one blank after it.
std::string_view take_word(std::string_view& text) {
  size_t blank = text.find(' ');
  std::string_view word = text.substr(0, blank);
  text = blank == std::string_view::npos ? std::string_view() : text.substr(blank + 1);
  return word;
}

struct MagicEntry {
  std::string file;   // word 1, the magic file
  std::string name;   // word 2, the magic name
  std::string after_file;  // words 2 to 4
  std::string after_name;  // words 3 and 4
  bool found = false;
  // $P$ or $D$ for a file this run did not publish: the magic name keeps
  // pointing where it did, rather than at a file that is not there.
  bool kept = false;
};

// Whether the entry names this run's list or difference file while the run
// published none.
bool names_unwritten_file(RunServices& ctx, const MagicEntry& entry) {
  std::string_view rest = entry.after_name;
  std::string_view served = take_word(rest);
  if (equals_ignoring_case(served, "$P$")) return !ctx.published.list;
  if (equals_ignoring_case(served, "$D$")) return !ctx.published.difference_file;
  return false;
}

void log_kept(RunServices& ctx, const MagicEntry& entry) {
  log_message(ctx, "Magic name kept, no file written: " + entry.name + "\n", kLevelInfo);
}

MagicEntry split_entry(const std::string& entry) {
  MagicEntry result;
  std::string_view rest = entry;
  result.file = std::string(take_word(rest).substr(0, kMagicPathWidth));
  result.after_file = std::string(rest);
  result.name = std::string(take_word(rest).substr(0, kMagicNameWidth));
  result.after_name = std::string(rest);
  return result;
}

// Whether a magic file line carries the name: it begins with it, letter case
// ignored, and a blank follows.
bool line_carries(const std::string& line, const std::string& name) {
  return line.size() > name.size() && line[name.size()] == ' ' &&
         starts_with_ignoring_case(line, name);
}

// What tells two magic files apart: the identity of the file found, or the
// name found when there is no such file.
struct MagicFileKey {
  std::optional<FileIdentity> identity;
  std::string name;
  bool operator==(const MagicFileKey& other) const {
    if (identity || other.identity) return identity == other.identity;
    return name == other.name;
  }
};

MagicFileKey magic_file_key(Platform& platform, const std::string& configured) {
  MagicFileKey key;
  key.name = find_name_ignoring_case(platform, configured);
  key.identity = platform.file_identity(key.name);
  return key;
}

bool has_wildcards(std::string_view path) { return path.find_first_of("*?") != std::string_view::npos; }

// The path under which a file is found like a program: as written, then in
// each directory of PATH (only for a name without directory); the text
// unchanged when it is not found.
std::string look_up_file(RunServices& ctx, const std::string& served) {
  Platform& platform = ctx.platform;
  if (served.empty() || has_wildcards(served) || platform.is_regular_file(served)) return served;
  if (served.find('/') != std::string::npos) return served;
  std::optional<std::string> path = platform.environment("PATH");
  if (!path) return served;
  std::string_view directories = *path;
  for (;;) {
    size_t colon = directories.find(':');
    std::string_view directory = directories.substr(0, colon);
    if (!directory.empty()) {
      std::string candidate(directory);
      if (candidate.back() != '/') candidate += '/';
      candidate += served;
      if (platform.is_regular_file(candidate)) return candidate;
    }
    if (colon == std::string_view::npos) break;
    directories.remove_prefix(colon + 1);
  }
  return served;
}

// Puts the compression letter in the place of the first character of the
// extension, when a dot stands among the last five characters.
void apply_compression_letter(std::string& served, char letter) {
  size_t first = served.size() > kCompressionSearchWidth ? served.size() - kCompressionSearchWidth : 0;
  for (size_t i = served.size(); i > first; --i) {
    if (served[i - 1] != '.') continue;
    if (i == served.size()) {
      served += letter;
    } else {
      served[i] = letter;
    }
    return;
  }
}

// Updates one magic file for its group of entries: the new copy is written
// as ".$NW" and synced, the file gets its ".BAK" name as well, and the copy
// is renamed over it, so that the magic file is there at every moment.
void update_magic_file(RunServices& ctx, const std::string& configured, std::vector<MagicEntry*>& group) {
  Platform& platform = ctx.platform;
  std::string file_name = find_name_ignoring_case(platform, configured);
  std::string new_copy_name = change_extension(file_name, kNewCopyExtension);
  std::string backup_name = change_extension(file_name, kBackupExtension);
  if (new_copy_name == file_name || backup_name == file_name) {
    // Its new copy or backup would be written over the file itself.
    report_problem(ctx, {.code = Problem::file_unopened, .detail = file_name});
    return;
  }

  bool all_kept = true;
  for (MagicEntry* entry : group) {
    entry->kept = names_unwritten_file(ctx, *entry);
    all_kept = all_kept && entry->kept;
  }
  if (all_kept) {
    // Nothing to change: the file, its copy and its backup stay as they are.
    for (const MagicEntry* entry : group) log_kept(ctx, *entry);
    return;
  }

  std::unique_ptr<TextFile> file = TextFile::open(platform, file_name, OpenMode::read);
  if (!file) {
    report_problem(ctx, {.code = Problem::file_unopened, .detail = file_name});
    return;
  }
  PendingFile pending(platform, file_name, new_copy_name);
  std::unique_ptr<TextFile> new_copy = pending.open(OpenMode::write);
  if (!new_copy) {
    report_problem(ctx, {.code = Problem::file_unopened, .detail = new_copy_name});
    file->close();
    return;
  }
  log_message(ctx, format_text("Updating %s\n", file_name.c_str()), kLevelInfo);

  std::string line;
  std::string value;
  std::string output;
  while (read_cut_line(line, kMagicLineSize, *file)) {
    MagicEntry* carried = nullptr;
    for (MagicEntry* entry : group) {
      if (!entry->name.empty() && line_carries(line, entry->name)) {
        carried = entry;
        break;
      }
    }
    if (carried == nullptr || carried->kept) {
      line += '\n';
      new_copy->write(line);
      if (carried) log_kept(ctx, *carried);
      continue;
    }
    carried->found = true;
    build_magic_value(ctx, value, carried->after_name, false);
    output = carried->name + " " + value + "\n";
    new_copy->write(output);
    log_message(ctx, output, kLevelInfo);
  }
  for (MagicEntry* entry : group) {
    if (entry->found || entry->name.empty()) continue;
    if (entry->kept) {
      log_kept(ctx, *entry);
      continue;
    }
    build_magic_value(ctx, output, entry->after_file, true);
    output += '\n';
    new_copy->write(output);
    log_message(ctx, output, kLevelInfo);
  }

  bool read_closed = file->close();
  if (!finish_file(*new_copy)) {
    // A full disk or an I/O error cut the copy short: it must not take the
    // file's place, and is not left behind to be taken for it.
    report_problem(ctx, {.code = Problem::file_unopened, .detail = new_copy_name});
    return;
  }
  if (!read_closed) return;  // leave everything as it is

  // Nothing takes the file's place without a backup of it: the copy then
  // stays as ".$NW" for the keeper.
  if (std::optional<BackupFailure> failure = back_up_file(platform, file_name, backup_name)) {
    report_problem(ctx, {.code = failure->problem, .detail = failure->name});
    pending.leave();
    return;
  }
  // A rename that fails leaves the file as it was.
  if (!pending.publish()) report_problem(ctx, {.code = Problem::copy_rename, .detail = file_name});
}

}  // namespace

void build_magic_value(RunServices& ctx, std::string& out, std::string_view text, bool with_name) {
  std::string_view name;
  if (with_name) name = take_word(text).substr(0, kMagicNameWidth);
  size_t blank = text.find(' ');
  std::string served(text.substr(0, blank));
  std::string_view rest = blank == std::string_view::npos ? std::string_view() : text.substr(blank + 1);

  if (equals_ignoring_case(served, "$P$")) {
    served = ctx.settings.pointlist_name;
  } else if (equals_ignoring_case(served, "$D$")) {
    served = ctx.settings.difference_file_name;
  }
  served = look_up_file(ctx, served);
  if (!rest.empty()) apply_compression_letter(served, upper_ascii(rest[0]));

  out.clear();
  if (with_name) {
    out.append(name);
    out += ' ';
  }
  out += served;
}

void update_magic_files(RunServices& ctx) {
  std::vector<std::string> sorted = ctx.settings.magic_list;
  std::stable_sort(sorted.begin(), sorted.end(), less_ignoring_case);
  std::vector<MagicEntry> entries;
  entries.reserve(sorted.size());
  for (const std::string& entry : sorted) entries.push_back(split_entry(entry));

  // Entries that name one file form one group, in sorted order. One file can
  // be named in other letter case (names are found ignoring case), through
  // another path ("./", "..", a link), and the sort may put other entries
  // between them: grouping by the file found keeps it from being rewritten
  // twice, which would give up the backup of its original contents. Names
  // that find no file are grouped by the name found.
  std::vector<MagicFileKey> keys;
  keys.reserve(entries.size());
  for (const MagicEntry& entry : entries) keys.push_back(magic_file_key(ctx.platform, entry.file));
  std::vector<bool> done(entries.size(), false);
  std::vector<MagicEntry*> group;
  for (size_t first = 0; first < entries.size(); ++first) {
    if (done[first]) continue;
    group.clear();
    for (size_t i = first; i < entries.size(); ++i) {
      if (!done[i] && keys[i] == keys[first]) {
        group.push_back(&entries[i]);
        done[i] = true;
      }
    }
    update_magic_file(ctx, entries[first].file, group);
  }
}

}  // namespace torvex
