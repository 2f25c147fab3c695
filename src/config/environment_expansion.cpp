// %NAME% references in option items, replaced by the values of environment
// variables before an item is looked at.
#include <string>

#include "config/options.h"
#include "base/ascii_text.h"
#include "report/run_services.h"

namespace torvex {
namespace {

// The longest variable name that can be referenced.
constexpr size_t kVariableNameWidth = 29;

}  // namespace

bool expand_environment(RunServices& ctx, std::string& text, size_t size) {
  // The result holds size - 1 characters; values stop one earlier.
  const size_t result_width = size > 0 ? size - 1 : 0;
  const size_t value_limit = size > 1 ? size - 2 : 0;
  std::string result;
  result.reserve(result_width);
  size_t pos = 0;
  while (pos < text.size()) {
    if (text[pos] != '%') {
      // Characters past the width are cut at the end anyway.
      if (result.size() < result_width) result += text[pos];
      ++pos;
      continue;
    }
    size_t close = text.find('%', pos + 1);
    if (close == std::string::npos) return false;
    size_t name_length = close - pos - 1;
    // An empty name cannot be set; no name is longer than the variable name width.
    if (name_length == 0 || name_length > kVariableNameWidth) return false;
    std::string name;
    for (size_t i = pos + 1; i < close; ++i) name += upper_ascii(text[i]);
    std::optional<std::string> value = ctx.platform.environment(name);
    if (!value) return false;
    for (char c : *value) {
      if (result.size() >= value_limit || c == '\0') break;
      result += c;
    }
    pos = close + 1;
  }
  if (result.size() > result_width) result.resize(result_width);
  text = std::move(result);
  return true;
}

}  // namespace torvex
