#include "config/report_environment.h"

#include "report/report.h"
#include "run/ascii_text.h"
#include "run/fatal.h"
#include "run/run_context.h"

namespace torvex {
namespace {

constexpr int kProblemOpeningFile = 22;

// One decimal part of an address; advances pos past its digits.
bool read_part(std::string_view text, size_t& pos, uint16_t& value) {
  size_t start = pos;
  uint32_t number = 0;
  while (pos < text.size() && is_digit(text[pos])) {
    number = number * 10 + static_cast<uint32_t>(text[pos] - '0');
    if (number > 0xFFFF) return false;
    ++pos;
  }
  value = static_cast<uint16_t>(number);
  return pos > start;
}

bool read_separator(std::string_view text, size_t& pos, char separator) {
  if (pos >= text.size() || text[pos] != separator) return false;
  ++pos;
  return true;
}

[[noreturn]] void refuse(RunContext& ctx, const std::string& value) {
  report_problem(ctx, {.code = kProblemOpeningFile, .detail = value, .fatal = true});
  throw FatalExit{kProblemOpeningFile};  // not reached: a fatal report ends the run itself
}

}  // namespace

std::optional<NetAddress> parse_net_address(std::string_view text) {
  NetAddress address;
  size_t pos = 0;
  if (!read_part(text, pos, address.zone) || !read_separator(text, pos, ':') ||
      !read_part(text, pos, address.net) || !read_separator(text, pos, '/') ||
      !read_part(text, pos, address.node)) {
    return std::nullopt;
  }
  if (pos < text.size() && (!read_separator(text, pos, '.') || !read_part(text, pos, address.point))) {
    return std::nullopt;
  }
  if (pos != text.size()) return std::nullopt;
  return address;
}

void read_report_environment(RunContext& ctx, ReportSettings& settings) {
  Platform& platform = ctx.platform;
  // An empty value counts as not set, so that VAR= switches a report off.
  std::optional<std::string> value = platform.environment("TORVEX_REPORTS");
  if (value && !value->empty()) {
    if (!platform.is_writable_directory(*value)) refuse(ctx, *value);
    settings.reports_directory = *value;
  }
  value = platform.environment("TORVEX_NETMAIL");
  if (value && !value->empty()) {
    // The address holds no comma, so the last comma ends the directory.
    size_t comma = value->rfind(',');
    if (comma == std::string::npos || comma == 0) refuse(ctx, *value);
    std::string directory = value->substr(0, comma);
    std::optional<NetAddress> from = parse_net_address(std::string_view(*value).substr(comma + 1));
    if (!from || !platform.is_writable_directory(directory)) refuse(ctx, *value);
    settings.netmail_directory = directory;
    settings.netmail_from = *from;
  }
}

}  // namespace torvex
