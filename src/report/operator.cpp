#include "report/operator.h"

#include <algorithm>

#include "base/ascii_text.h"
#include "base/control_characters.h"
#include "report/line_prompt.h"
#include "report/run_services.h"

namespace torvex {
namespace {

// The window, in screen columns and rows counted from 1.
constexpr int kWindowLeft = 4;
constexpr int kWindowTop = 6;
constexpr int kWindowRight = 76;
constexpr int kWindowBottom = 10;
// The double frame inside it, and what stands on and in the frame.
constexpr int kFrameLeft = kWindowLeft + 1;
constexpr int kFrameRight = kWindowLeft + 71;
constexpr int kTitleColumn = kWindowLeft + 4;
constexpr size_t kTitleShown = 65;  // the title's last characters
constexpr int kGapColumn = kWindowLeft + 64;
constexpr int kGapWidth = 5;
constexpr int kIndicatorColumn = kGapColumn + 1;
constexpr int kTextColumn = 7;
constexpr int kMessageRow = 7;
constexpr int kFieldRow = 8;
constexpr int kHelpRow = 9;
constexpr int kFieldWidth = 67;
// The message is cut at the frame.
constexpr size_t kMessageWidth = static_cast<size_t>(kFrameRight - kTextColumn);
// The field shows this many characters; the cursor goes no further right.
constexpr int kShownCharacters = 66;

constexpr char kFrameTopLeft = '\xC9';
constexpr char kFrameHorizontal = '\xCD';
constexpr char kFrameTopRight = '\xBB';
constexpr char kFrameVertical = '\xBA';
constexpr char kFrameBottomLeft = '\xC8';
constexpr char kFrameBottomRight = '\xBC';

constexpr std::string_view kHelpLine = "Edit line; press ENTER to accept, ESC to skip";

struct WindowColours {
  int frame_background;
  int frame_text;
  int title;
  int message;
  int field_background;
  int field_text;
  int indicator_text;
  int indicator_background;
};
constexpr WindowColours kColourDisplay = {4, 15, 10, 15, 2, 14, 10, 4};
constexpr WindowColours kMonoDisplay = {0, 15, 7, 7, 7, 0, 7, 0};

// Beeps: tones of (frequency, milliseconds).
struct Tone {
  int frequency;
  int milliseconds;
};
constexpr Tone kEditorOpens[] = {{800, 200}, {1000, 200}};
constexpr Tone kUnknownKey[] = {{1000, 200}};
constexpr Tone kAttention[] = {{600, 300}, {800, 300}, {1000, 300}};

// wait_for_key: a beep every 16 seconds, the limit counted from 15 seconds
// before the call, the keyboard polled this often.
constexpr int64_t kBeepInterval = 15;
constexpr int kPollMs = 50;

// Keys are raw while this lives, also when a problem unwinds through it.
class KeyInput {
 public:
  explicit KeyInput(Platform& platform) : platform_(platform) { platform_.begin_key_input(); }
  ~KeyInput() { platform_.end_key_input(); }
  KeyInput(const KeyInput&) = delete;
  KeyInput& operator=(const KeyInput&) = delete;

 private:
  Platform& platform_;
};

// The saved screen comes back however the editor is left.
class SavedScreen {
 public:
  SavedScreen(Platform& platform, bool active) : platform_(platform), active_(active) {
    if (active_) platform_.screen_save(kWindowLeft, kWindowTop, kWindowRight, kWindowBottom);
  }
  ~SavedScreen() {
    if (active_) platform_.screen_restore();
  }
  SavedScreen(const SavedScreen&) = delete;
  SavedScreen& operator=(const SavedScreen&) = delete;

 private:
  Platform& platform_;
  bool active_;
};

// Plays tones one after the other; a waiting key stops them when stop_on_key
// is set. The speaker is silent afterwards.
template <size_t N>
void play(Platform& platform, const Tone (&tones)[N], bool stop_on_key) {
  for (size_t i = 0; i < N; ++i) {
    if (i > 0 && stop_on_key && platform.key_state() == KeyState::waiting) break;
    platform.sound(tones[i].frequency);
    platform.delay_ms(tones[i].milliseconds);
  }
  platform.silence();
}

// The window on the screen; draws nothing when there is no screen.
class EditWindow {
 public:
  EditWindow(Platform& platform, bool drawing, const WindowColours& colours)
      : platform_(platform), drawing_(drawing), colours_(colours) {}

  void draw_frame(std::optional<std::string_view> title, std::string_view message, bool insert_mode) {
    if (!drawing_) return;
    std::string blank_row(static_cast<size_t>(kWindowRight - kWindowLeft + 1), ' ');
    for (int row = kWindowTop; row <= kWindowBottom; ++row) write(kWindowLeft, row, blank_row, colours_.frame_text);
    size_t inner = static_cast<size_t>(kFrameRight - kFrameLeft - 1);
    write(kFrameLeft, kWindowTop, kFrameTopLeft + std::string(inner, kFrameHorizontal) + kFrameTopRight,
          colours_.frame_text);
    for (int row = kWindowTop + 1; row < kWindowBottom; ++row) {
      write(kFrameLeft, row, std::string(1, kFrameVertical), colours_.frame_text);
      write(kFrameRight, row, std::string(1, kFrameVertical), colours_.frame_text);
    }
    write(kFrameLeft, kWindowBottom, kFrameBottomLeft + std::string(inner, kFrameHorizontal) + kFrameBottomRight,
          colours_.frame_text);
    if (title) {
      std::string_view shown = *title;
      if (shown.size() > kTitleShown) shown.remove_prefix(shown.size() - kTitleShown);
      std::string framed_title(1, ' ');
      append_shown_text(shown, framed_title);
      framed_title.push_back(' ');
      write(kTitleColumn, kWindowTop, framed_title, colours_.title);
    }
    write(kGapColumn, kWindowBottom, std::string(kGapWidth, ' '), colours_.frame_text);
    draw_indicator(insert_mode);
    // The help line goes under the message in the message's colour.
    write(kTextColumn, kMessageRow, shown_text(message.substr(0, kMessageWidth)), colours_.message);
    write(kTextColumn, kHelpRow, kHelpLine, colours_.message);
  }

  void draw_indicator(bool insert_mode) {
    if (!drawing_) return;
    platform_.screen_write(kIndicatorColumn, kWindowBottom, insert_mode ? "Ins" : "Ovr", colours_.indicator_text,
                           colours_.indicator_background);
  }

  // The text's bytes stay as they are; control characters show as "?".
  void draw_field(const std::string& text) {
    if (!drawing_) return;
    std::string shown = shown_text(std::string_view(text).substr(0, kShownCharacters));
    shown.resize(kFieldWidth, ' ');
    platform_.screen_write(kTextColumn, kFieldRow, shown, colours_.field_text, colours_.field_background);
  }

  void place_cursor(int position) {
    if (drawing_) platform_.screen_cursor(kTextColumn + position, kFieldRow);
  }

 private:
  void write(int column, int row, std::string_view text, int foreground) {
    platform_.screen_write(column, row, text, foreground, colours_.frame_background);
  }

  Platform& platform_;
  bool drawing_;
  const WindowColours& colours_;
};

// One key of the editor other than ENTER and ESC, applied to text and cursor.
// Returns false for a key the editor does not know.
bool apply_key(int key, std::string& text, int& cursor, size_t limit, bool& insert_mode) {
  size_t at = static_cast<size_t>(cursor);
  if (key >= 32 && key <= 126) {
    char c = static_cast<char>(key);
    if (insert_mode && cursor < kShownCharacters) {
      if (text.size() < limit) text.insert(at, 1, c);
    } else if (at < text.size()) {
      text[at] = c;
    } else if (text.size() < limit) {
      text.push_back(c);
    }
    if (cursor < kShownCharacters && at < limit) ++cursor;
    return true;
  }
  switch (key) {
    case kKeyBackspace:
      if (cursor > 0) {
        --cursor;
        text.erase(at - 1, 1);
      }
      return true;
    case kKeyDelete:
      if (at < text.size()) text.erase(at, 1);
      return true;
    case kKeyHome:
      cursor = 0;
      return true;
    case kKeyEnd:
      cursor = static_cast<int>(std::min(text.size(), static_cast<size_t>(kShownCharacters)));
      return true;
    case kKeyLeft:
      if (cursor > 0) --cursor;
      return true;
    case kKeyRight:
      if (cursor < kShownCharacters && at < text.size()) ++cursor;
      return true;
    case kKeyInsert:
      insert_mode = !insert_mode;
      return true;
    default:
      return false;
  }
}

}  // namespace

EditResult edit_line(RunServices& ctx, std::optional<std::string_view> title, std::string& text, std::string_view message,
              int cursor, int limit) {
  Platform& platform = ctx.platform;
  KeyInput raw_keys(platform);
  play(platform, kEditorOpens, false);

  bool drawing = platform.screen_available();
  bool mono = ctx.settings.mono_display || (drawing && platform.screen_is_mono());
  SavedScreen saved(platform, drawing);
  EditWindow window(platform, drawing, mono ? kMonoDisplay : kColourDisplay);
  LinePrompt lines(platform, !drawing && platform.screen_lines_only(), message, kHelpLine);
  bool& insert_mode = ctx.operator_state.insert_mode;
  window.draw_frame(title, message, insert_mode);
  window.draw_field(text);

  size_t longest = limit > 0 ? static_cast<size_t>(limit) : 0;
  // The cursor stands on the text or just after it, and never beyond the field.
  cursor = std::clamp(cursor, 0, static_cast<int>(std::min(text.size(), static_cast<size_t>(kShownCharacters))));
  window.place_cursor(cursor);
  lines.show(text, cursor, kShownCharacters);

  EditResult result = EditResult::accepted;
  for (;;) {
    int key = platform.read_key();
    if (key < 0 || key == kKeyEscape) return EditResult::rejected;  // no key can come: as for ESC
    if (key == kKeyEnter) return result;
    bool was_insert_mode = insert_mode;
    if (apply_key(key, text, cursor, longest, insert_mode)) {
      if (insert_mode != was_insert_mode) window.draw_indicator(insert_mode);
      window.draw_field(text);
    } else {
      play(platform, kUnknownKey, false);
    }
    window.place_cursor(cursor);
    lines.show(text, cursor, kShownCharacters);
    result = EditResult::edited;
  }
}

int wait_for_key(RunServices& ctx, int limit) {
  Platform& platform = ctx.platform;
  KeyInput raw_keys(platform);
  int64_t start = platform.now() - kBeepInterval;
  int64_t last_beep = start;
  for (;;) {
    KeyState state = platform.key_state();
    if (state == KeyState::waiting) break;
    if (state == KeyState::ended) return 0;
    int64_t now = platform.now();
    if (now - start > limit) return 0;
    if (now - last_beep > kBeepInterval) {
      play(platform, kAttention, true);
      last_beep = now;
    }
    platform.delay_ms(kPollMs);
  }
  platform.silence();
  int key = platform.read_key();
  if (key < 0) return 0;
  // The key shows as typed; keys without a character show nothing.
  if (key >= 32 && key < 256 && key != 127) platform.console_write(std::string(1, static_cast<char>(key)));
  return key;
}

bool ask_yes_no(RunServices& ctx, std::string_view question, int limit) {
  ctx.platform.console_write(question);
  int key = wait_for_key(ctx, limit);
  ctx.platform.console_write("\n");
  if (key >= 0 && key < 256) key = static_cast<unsigned char>(upper_ascii(static_cast<char>(key)));
  return key == 'Y' || key == 'J' || key == kKeyEnter;
}

}  // namespace torvex
