// The line editor on a terminal that cannot place the cursor: the message
// and the help once, then the line with a caret under the cursor after
// every key that changed either. Control characters show as "?".
#pragma once

#include <string>
#include <string_view>

namespace torvex {

class Platform;

class LinePrompt {
 public:
  // Prints nothing when not active.
  LinePrompt(Platform& platform, bool active, std::string_view message, std::string_view help);
  // Shows the first shown characters of the text and the caret.
  void show(const std::string& text, int cursor, size_t shown);

 private:
  Platform& platform_;
  bool active_;
  std::string last_text_;
  int last_cursor_ = -1;
};

}  // namespace torvex
