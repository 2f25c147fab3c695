// Fuzzes the option language: every line of the input is one option item,
// applied in order as configuration lines and arguments are. The input is also
// the flag control file FLAGS.CTL of the working directory, so an item
// "f=@flags.ctl" reads it; a few segment files are there for wildcards.
#include <cstddef>
#include <cstdint>
#include <string>

#include "config/options.h"
#include "base/settings.h"
#include "base/fatal.h"
#include "run/run_context.h"
#include "support/confined_platform.h"
#include "support/fuzz_input.h"
#include "support/temp_dir.h"

namespace {

using namespace torvex;

bool within(const std::string& text, size_t width) { return text.size() <= width; }

template <typename List>
bool entries_within(const List& list, size_t capacity, size_t width) {
  if (list.size() > capacity) return false;
  for (const std::string& entry : list) {
    if (entry.size() > width) return false;
  }
  return true;
}

// Every setting keeps to its width and every list to its capacity.
bool settings_within_limits(const Settings& s) {
  return within(s.list_name, kListNameWidth) && within(s.pointlist_name, kFileNameWidth) &&
         within(s.nodelist_name, kFileNameWidth) && within(s.difference_file_name, kFileNameWidth) &&
         within(s.log_file_name, kFileNameWidth) && within(s.pcmerge_path, kFileNameWidth) &&
         within(s.header_file_name, kFileNameWidth) && within(s.trailer_file_name, kFileNameWidth) &&
         within(s.flags_list, kFlagsListWidth) && within(s.user_list, kFlagListWidth) &&
         within(s.iflags_list, kFlagListWidth) && within(s.eflags_list, kFlagListWidth) &&
         within(s.excluded_flag_list, kFlagListWidth) && within(s.ip_carrier_list, kCarrierListWidth) &&
         within(s.email_carrier_list, kCarrierListWidth) &&
         entries_within(s.segment_list, kMaxSegments, kFileNameWidth) &&
         entries_within(s.redundant_rules, kMaxRules, kRuleWidth) &&
         entries_within(s.convert_rules, kMaxRules, kRuleWidth) &&
         entries_within(s.name_exclude_list, kMaxNames, kNameEntryWidth) &&
         entries_within(s.single_word_list, kMaxNames, kNameEntryWidth) &&
         entries_within(s.magic_list, kMaxMagicEntries, kFileNameWidth) &&
         entries_within(s.speed_list, kSpeedSlots, kSpeedEntryWidth) &&
         s.point_exclude_list.size() <= kMaxPointExcludes && s.phone_exclude_list.size() <= kMaxPhoneExcludes;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // One directory for the whole process, emptied before every input.
  static const fuzzing::WorkDirectory work;
  work.clear();
  std::string_view input(reinterpret_cast<const char*>(data), size);
  work.write("FLAGS.CTL", input);
  work.write("SEG28.120", "");
  work.write("seg28.127", "");
  testing::ScopedWorkingDirectory inside(work.path());

  fuzzing::ConfinedPlatform platform(work.path());
  platform.env = {{"REGION", "28"}, {"DIR", "in/"}, {"LONG", std::string(300, 'L')}};
  RunContext ctx{platform};
  for (std::string_view item : fuzzing::split(input, '\n')) {
    try {
      apply_option(ctx, item);
    } catch (const FatalExit& exit) {
      if (exit.code != 22) __builtin_trap();  // only a missing flag control file ends the run here
      break;
    }
    if (!settings_within_limits(ctx.settings)) __builtin_trap();
  }
  return 0;
}
