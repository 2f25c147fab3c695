// Fuzzes the difference file over an old and a new list taken from the input,
// with a small window; a difference file that was completed must rebuild the
// new list from the old one. Its read-back check may refuse it (problem 60)
// only for lists that no applier can rebuild line for line.
//
// Input: one byte choosing the window (20 to 59 slots), then the old list's
// bytes, a line "~~", and the new list's bytes.
#include <cstddef>
#include <cstdint>
#include <string>

#include "diff/diff_oracle.h"
#include "diff/difference_file.h"
#include "base/raw_line_reader.h"
#include "platform/text_file.h"
#include "base/fatal.h"
#include "run/run_context.h"
#include "support/confined_platform.h"
#include "support/fuzz_input.h"

namespace {

using namespace torvex;

constexpr uint64_t kKeptFree = 5000;
constexpr uint64_t kBytesPerSlot = 518;

// Whether an applier can rebuild the text line for line: it is not empty,
// every line ends in a line feed and none is read in pieces.
bool rebuildable(const std::string& text) {
  if (text.empty() || text.back() != '\n') return false;
  for (const std::string& line : testing::split_lines(text)) {
    if (line.size() > kListLinePiece) return false;
  }
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // One directory for the whole process, emptied before every input.
  static const fuzzing::WorkDirectory work;
  work.clear();
  fuzzing::InputReader input(data, size);
  uint32_t slots = 20 + input.byte() % 40;
  work.write("P28-LIST.271", input.piece("\n~~\n"));
  work.write("P28-LIST.278", input.rest());

  fuzzing::ConfinedPlatform platform(work.path());
  platform.free_memory_bytes = kKeptFree + kBytesPerSlot * slots;
  RunContext ctx{platform};
  ctx.settings.pointlist_name = work.file("P28-LIST.278");
  ctx.list.old_list_name = work.file("P28-LIST.271");
  ctx.settings.difference_file_name = work.file("P28-DIFF");
  ctx.settings.phone_file_mode = -1;
  std::string old_text, new_text, diff_bytes;
  if (!read_text_file(platform, work.file("P28-LIST.271"), &old_text) ||
      !read_text_file(platform, work.file("P28-LIST.278"), &new_text)) {
    __builtin_trap();
  }
  const bool lists_rebuildable = rebuildable(old_text) && rebuildable(new_text);
  try {
    write_difference_file(ctx, ctx.list);
  } catch (const FatalExit& exit) {
    // Only a block longer than the window ends it, or the read-back check
    // when the lists cannot be rebuilt (an empty old list has no first line).
    if (exit.code == 98 || (exit.code == 60 && !lists_rebuildable)) return 0;
    __builtin_trap();
  }
  if (!lists_rebuildable) return 0;
  std::unique_ptr<RawFile> diff = platform.open_file(work.file("P28-DIFF.278"), OpenMode::read);
  if (!diff) __builtin_trap();
  char buffer[4096];
  for (long count; (count = diff->read(buffer, sizeof buffer)) > 0;) diff_bytes.append(buffer, static_cast<size_t>(count));
  diff->close();
  testing::ApplyResult applied = testing::apply_nodediff(old_text, diff_bytes);
  if (!applied.ok || applied.text != new_text) __builtin_trap();
  return 0;
}
