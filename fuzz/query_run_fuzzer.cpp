// Fuzzes whole runs as the configuration file sets them up: TORVEX.CFG with
// header and trailer files and, in query mode, an operator whose keys are
// bytes of the input read through the key reader into the line editor.
//
// Input: an option byte; then the configuration lines (after a few fixed
// ones), the segment, the nodelist, the header file, the trailer file and
// the key bytes, separated by lines "~~". The option byte turns on query
// mode (and its mono display), the abort pause, the nodelist check, the log,
// a screen for the editor and the key rules of a terminal.
//
// Checked: the run ends with 0 or a problem's code; a list that was written
// carries the checksum of its lines, and its Boss and point lines (those not
// beginning with ";": the others come from the list's name and the keeper's
// own header and trailer files too) hold no control character when the
// configuration holds none; none
// reaches the console, the editor's window or the log (the log is not looked
// at when the configuration may give its name to another file).
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "base/ascii_text.h"
#include "base/control_characters.h"
#include "diff/diff_oracle.h"
#include "platform/text_file.h"
#include "report/problems.h"
#include "run/run_driver.h"
#include "support/fuzz_input.h"
#include "support/keyed_platform.h"
#include "support/temp_dir.h"

namespace {

using namespace torvex;

constexpr std::string_view kPartMark = "\n~~\n";
constexpr const char* kNewList = "P28-LIST.278";  // the list's name on the fake clock's date
constexpr size_t kMostKeyBytes = 2048;

std::string configuration(uint8_t options, std::string_view fuzzed) {
  std::string text = "i=SEG.LST\nn=NODELIST.001\n-a\nh=PNTLIST.H\nt=PNTLIST.T\np=P28-LIST\n";
  if (options & 0x01) text += options & 0x02 ? "q=mono\n" : "q\n";
  if (!(options & 0x04)) text += "-m\n";
  if (!(options & 0x08)) text += "-n\n";
  if (options & 0x10) text += "l\n";
  return text + std::string(fuzzed);
}

// Header and trailer files without control characters: those of the keeper's
// own files go into the list as they stand.
std::string without_control_characters(std::string_view text) {
  std::string kept;
  for (char c : text) {
    if (!is_control_character(c) || c == '\n' || c == '\r' || c == '\t' || c == '\x1a') kept += c;
  }
  return kept;
}

bool holds_control_character_but(std::string_view text, std::string_view allowed) {
  for (char c : text) {
    if (is_control_character(c) && allowed.find(c) == std::string_view::npos) return true;
  }
  return false;
}

// Whether the configuration may name TORVEX.LOG for another file than the log.
bool mentions_log(std::string_view configuration) {
  for (size_t i = 0; i + 3 <= configuration.size(); ++i) {
    if (equals_ignoring_case(configuration.substr(i, 3), "LOG")) return true;
  }
  return false;
}

bool window_shows_control_character(const testing::FakePlatform& platform) {
  for (const auto& row : platform.cells) {
    for (const testing::FakePlatform::Cell& cell : row) {
      if (is_control_character(cell.ch)) return true;
    }
  }
  return false;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const fuzzing::WorkDirectory work;
  work.clear();
  fuzzing::InputReader input(data, size);
  const uint8_t options = input.byte();
  const std::string_view fuzzed_configuration = input.piece(kPartMark);
  work.write("TORVEX.CFG", configuration(options, fuzzed_configuration));
  work.write("SEG.LST", input.piece(kPartMark));
  work.write("NODELIST.001", input.piece(kPartMark));
  work.write("PNTLIST.H", without_control_characters(input.piece(kPartMark)));
  work.write("PNTLIST.T", without_control_characters(input.piece(kPartMark)));
  const std::string_view keys = input.rest().substr(0, kMostKeyBytes);

  testing::ScopedWorkingDirectory inside(work.path());
  const KeyRules rules{.terminal = (options & 0x20) != 0, .utf8 = (options & 0x40) != 0};
  fuzzing::KeyedPlatform platform(work.path(), keys, rules);
  platform.screen = (options & 0x80) != 0;
  bool control_shown = false;
  platform.on_read_key = [&] { control_shown = control_shown || window_shows_control_character(platform); };

  const int status = run_torvex(platform, {"torvex"});
  if (status != 0 && !problem_of_code(status)) __builtin_trap();
  if (control_shown || holds_control_character_but(platform.console, "\n")) __builtin_trap();

  std::string list_text;
  if (status == 0 && read_text_file(platform, kNewList, &list_text)) {
    if (!testing::header_checksum_matches(list_text)) __builtin_trap();
    // Flags, speeds and separators the configuration gives go into lines as they stand.
    const bool configuration_plain = !holds_control_character_but(fuzzed_configuration, "\r\n\t\x1a");
    for (std::string_view line : fuzzing::split(list_text, '\n')) {
      if (configuration_plain && !line.empty() && line[0] != ';' && holds_control_character(line)) __builtin_trap();
    }
  }
  if (!mentions_log(fuzzed_configuration) && holds_control_character_but(fuzzing::raw_bytes(platform, "TORVEX.LOG"), "\r\n")) {
    __builtin_trap();
  }
  return 0;
}
