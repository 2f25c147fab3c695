/*
 * Names text reports and writes them through a PendingFile, so a report that fails halfway never
 * replaces an earlier one.
 */
#include "files/report_files.h"

#include "base/ascii_text.h"
#include "base/control_characters.h"
#include "base/format_text.h"
#include "base/path_parts.h"
#include "files/pending_file.h"
#include "platform/text_file.h"

namespace torvex {
namespace {

constexpr int kReportNamesPerBase = 100;

}  // namespace

std::string report_file_name(std::string_view segment_path, std::vector<std::string>& used) {
  std::string base = split_path(segment_path).base;
  int earlier = 0;
  for (const std::string& name : used) {
    if (equals_ignoring_case(name, base)) ++earlier;
  }
  if (earlier >= kReportNamesPerBase) return "";
  // Repeats are stored too, because the number of equal entries is what picks the next extension.
  used.push_back(base);
  if (earlier == 0) return base + ".RPT";
  // The extension stays at three characters: the second use of a base gives ".RP1", the tenth
  // ".RP9", the eleventh ".R10".
  return base + (earlier < 10 ? format_text(".RP%d", earlier) : format_text(".R%d", earlier));
}

bool write_text_report(Platform& platform, const std::string& path, const std::vector<std::string>& lines) {
  PendingFile pending(platform, path);
  std::unique_ptr<TextFile> file = pending.open(OpenMode::write);
  if (!file) return false;
  std::string room;
  for (const std::string& line : lines) {
    file->write(shown_text(line, room));
    file->write("\n");
  }
  return finish_file(*file) && pending.publish();
}

}  // namespace torvex
