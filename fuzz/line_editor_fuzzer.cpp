// Fuzzes the key reader and the line editor: bytes as a keyboard sends them,
// turned into keys and typed into the editor over a text that may hold any
// byte, on a screen, on a terminal that only prints lines, or on neither.
//
// Input: an option byte (key rules, display, insert mode), the limit, the
// cursor, then the text up to a line "~~" and the key bytes after it.
//
// Checked: the key reader takes every byte and gives typed plain characters
// as themselves; the editor answers, ENTER first leaves the text as it was,
// it never makes the text longer than its limit (or than it was), every
// byte it did not get typed comes from the text, no control character
// reaches the screen or the printed lines, and the screen is restored.
#include <array>
#include <cstddef>
#include <cstdint>
#include <string>

#include "base/control_characters.h"
#include "platform/key_reader.h"
#include "report/operator.h"
#include "run/run_context.h"
#include "support/fuzz_input.h"
#include "support/keyed_platform.h"

namespace {

using namespace torvex;

constexpr std::string_view kPartMark = "\n~~\n";
constexpr size_t kMostKeyBytes = 4096;

// The key reader over the bytes alone: each call takes at least one byte, and
// without ESC, line feed, DEL and (on a UTF-8 terminal) lead bytes every
// byte is the key of its own character.
void check_key_reader(std::string_view bytes, const KeyRules& rules) {
  fuzzing::ScriptedKeyBytes input(bytes);
  bool plain = true;
  for (char c : bytes) {
    const auto byte = static_cast<unsigned char>(c);
    if (byte == 27 || byte == 10 || byte == 127 || (rules.terminal && rules.utf8 && byte >= 0xC2)) plain = false;
  }
  size_t keys = 0;
  for (;;) {
    const int key = read_key_from(input, rules);
    if (key < 0) break;
    if (key >= 2 * kExtendedKey) __builtin_trap();  // neither a character nor an extended key
    if (plain && key != static_cast<unsigned char>(bytes[keys])) __builtin_trap();
    if (++keys > bytes.size()) __builtin_trap();  // a key that took no byte
  }
  if (!input.empty()) __builtin_trap();
  if (plain && keys != bytes.size()) __builtin_trap();
}

// How many times each byte that a key cannot type stands in the text.
std::array<size_t, 256> untyped_bytes(const std::string& text) {
  std::array<size_t, 256> counts{};
  for (char c : text) {
    const auto byte = static_cast<unsigned char>(c);
    if (byte < 32 || byte > 126) ++counts[byte];
  }
  return counts;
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
  fuzzing::InputReader input(data, size);
  const uint8_t options = input.byte();
  const int limit = input.byte();
  const int cursor = static_cast<int8_t>(input.byte());
  const std::string original(input.piece(kPartMark));
  const std::string_view keys = input.rest().substr(0, kMostKeyBytes);

  const KeyRules rules{.terminal = (options & 0x01) != 0, .utf8 = (options & 0x02) != 0};
  check_key_reader(keys, rules);

  fuzzing::KeyedPlatform platform(work.path(), keys, rules);
  platform.screen = (options & 0x04) != 0;
  platform.mono = (options & 0x08) != 0;
  platform.lines_only = (options & 0x10) != 0;
  // Something on the screen that the window must leave as it was.
  for (auto& row : platform.cells) {
    for (testing::FakePlatform::Cell& cell : row) cell = {'.', 3, 1};
  }
  const auto screen_before = platform.cells;
  bool control_shown = false;
  platform.on_read_key = [&] { control_shown = control_shown || window_shows_control_character(platform); };

  RunContext ctx{platform};
  ctx.settings.mono_display = (options & 0x20) != 0;
  ctx.operator_state.insert_mode = (options & 0x40) == 0;
  std::string text = original;
  const EditResult result = edit_line(ctx, (options & 0x80) ? std::optional<std::string_view>(original) : std::nullopt,
                                      text, original, cursor, limit);

  if (result != EditResult::rejected && result != EditResult::accepted && result != EditResult::edited) {
    __builtin_trap();
  }
  if (result == EditResult::accepted && text != original) __builtin_trap();
  if (text.size() > std::max(original.size(), static_cast<size_t>(limit))) __builtin_trap();
  const std::array<size_t, 256> before = untyped_bytes(original);
  const std::array<size_t, 256> after = untyped_bytes(text);
  for (size_t byte = 0; byte < before.size(); ++byte) {
    if (after[byte] > before[byte]) __builtin_trap();
  }
  if (control_shown || window_shows_control_character(platform)) __builtin_trap();
  if (platform.cells != screen_before) __builtin_trap();
  for (char c : platform.printed) {
    if (c != '\n' && is_control_character(c)) __builtin_trap();
  }
  if (!platform.console.empty()) __builtin_trap();  // the editor writes to the screen only
  return 0;
}
