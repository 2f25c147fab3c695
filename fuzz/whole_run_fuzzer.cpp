// Fuzzes whole runs in-process: a segment, a nodelist, last week's list and a
// magic file, all from one input, with a few options chosen by its first byte.
// A list that was written carries the checksum of its lines, and a difference
// file that was written rebuilds it from the old list; a failed check of the
// written files (status 60) is only taken when the old list is empty or fails
// its own checksum.
//
// Input: one option byte, then the segment, the nodelist, the old list and the
// magic file, separated by lines "~~" (a missing part is no file).
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "diff/diff_oracle.h"
#include "base/raw_line_reader.h"
#include "platform/text_file.h"
#include "report/problems.h"
#include "run/run_driver.h"
#include "support/confined_platform.h"
#include "support/fuzz_input.h"
#include "support/temp_dir.h"

namespace {

using namespace torvex;

constexpr std::string_view kPartMark = "\n~~\n";
// The names the run gives the new list and the difference file on the fake clock's date.
constexpr const char* kNewList = "P28-LIST.278";
constexpr const char* kDifferenceFile = "P28-DIFF.278";
constexpr const char* kOldList = "P28-LIST.271";

// Whether an applier can rebuild from the text line for line: it is not
// empty, every line ends in a line feed and none is read in pieces.
bool rebuildable(const std::string& text) {
  if (text.empty() || text.back() != '\n') return false;
  for (const std::string& line : testing::split_lines(text)) {
    if (line.size() > kListLinePiece) return false;
  }
  return true;
}

// The written list is sound, and so is the difference file to it.
void check_outputs(Platform& platform) {
  std::string new_text;
  if (!read_text_file(platform, kNewList, &new_text)) return;
  if (!testing::header_checksum_matches(new_text)) __builtin_trap();
  std::string old_text;
  if (!platform.is_regular_file(kDifferenceFile) || !read_text_file(platform, kOldList, &old_text) ||
      !rebuildable(old_text)) {
    return;
  }
  testing::ApplyResult applied = testing::apply_nodediff(old_text, fuzzing::raw_bytes(platform, kDifferenceFile));
  if (!applied.ok || applied.text != new_text) __builtin_trap();
}

// The difference file cannot be checked against an old list that is empty
// or whose header checksum does not match its lines: only then may a run end
// with a failed check (60).
bool old_list_unsound(Platform& platform) {
  std::string old_text;
  if (!read_text_file(platform, kOldList, &old_text)) return false;
  return old_text.empty() || !testing::header_checksum_matches(old_text);
}

std::vector<std::string> arguments_for(uint8_t options) {
  // The nodelist check stays on (no -n); the nodelist's age is not checked.
  std::vector<std::string> args = {"torvex", "i=SEG.LST", "n=NODELIST.001", "-a", "-h", "-t",
                                   "p=P28-LIST", "m=MAGIC.CFG PNTLIST $P$ Z", "m=MAGIC.CFG PNTDIFF $D$"};
  if (options & 0x01) args.push_back("*");
  if (options & 0x02) args.push_back("+f");
  if (options & 0x04) args.push_back("-b");
  if (options & 0x08) args.push_back("u=BOSS");
  if (options & 0x10) args.push_back("l");
  args.push_back("k=" + std::to_string((options >> 5) & 0x07));
  return args;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // One directory for the whole process, emptied before every input.
  static const fuzzing::WorkDirectory work;
  work.clear();
  fuzzing::InputReader input(data, size);
  uint8_t options = input.byte();
  const char* const names[] = {"SEG.LST", "NODELIST.001", kOldList, "MAGIC.CFG"};
  for (const char* name : names) {
    if (input.rest().empty()) break;
    work.write(name, input.piece(kPartMark));
  }

  testing::ScopedWorkingDirectory inside(work.path());
  fuzzing::ConfinedPlatform platform(work.path());
  int status = run_torvex(platform, arguments_for(options));
  if (status != 0 && !problem_of_code(status)) __builtin_trap();
  if (status == 60 && !old_list_unsound(platform)) __builtin_trap();
  if (status == 0) check_outputs(platform);
  return 0;
}
