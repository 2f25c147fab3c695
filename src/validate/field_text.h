// One field of the line being validated: a view into the line as long as no
// check changes it, and the field's own copy from its first repair on. A
// field that was never repaired is written back as the line already holds it.
#pragma once

#include <string>
#include <string_view>

namespace torvex {

class FieldText {
 public:
  // The field as the line holds it; any copy of an earlier line is let go.
  void view(std::string_view text) {
    view_ = text;
    owned_ = false;
  }

  std::string_view text() const { return owned_ ? std::string_view(copy_) : view_; }
  bool empty() const { return text().empty(); }
  size_t size() const { return text().size(); }

  // Whether a check has taken the field for a repair.
  bool repaired() const { return owned_; }

  // The field's own copy for a repair, made from the view the first time.
  std::string& edit() {
    if (!owned_) {
      copy_.assign(view_);
      owned_ = true;
    }
    return copy_;
  }

  // Replaces the field by text (which must not point into the field's own copy).
  void set(std::string_view text) {
    copy_.assign(text);
    owned_ = true;
  }

 private:
  std::string_view view_;
  std::string copy_;  // reused from line to line
  bool owned_ = false;
};

}  // namespace torvex
