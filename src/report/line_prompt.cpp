/*
 * Stands in for a drawn edit field by printing: the constructor writes message and help once, and
 * show adds the line and its caret only when the visible text or the cursor differs from the copy
 * it remembers.
 */
#include "report/line_prompt.h"

#include "base/control_characters.h"
#include "platform/platform.h"

namespace torvex {

LinePrompt::LinePrompt(Platform& platform, bool active, std::string_view message, std::string_view help)
    : platform_(platform), active_(active) {
  if (!active_) return;
  std::string lines = shown_text(message);
  lines += '\n';
  lines += help;
  lines += '\n';
  platform_.screen_print(lines);
}

void LinePrompt::show(const std::string& text, int cursor, size_t shown) {
  if (!active_) return;
  std::string_view visible = std::string_view(text).substr(0, shown);
  // last_cursor_ starts at -1, so a first call with an empty text and cursor 0 still prints.
  if (cursor == last_cursor_ && visible == last_text_) return;
  last_text_.assign(visible);
  last_cursor_ = cursor;
  std::string lines = shown_text(last_text_);
  lines += '\n';
  lines.append(static_cast<size_t>(cursor > 0 ? cursor : 0), ' ');
  lines += "^\n";
  platform_.screen_print(lines);
}

}  // namespace torvex
