/*
 * Turns two environment variables into report settings. Each value is checked before it is stored,
 * and a bad one goes to refuse, which ends the run. The address parser hands one position through
 * small readers that each take a number or a separator and move it on.
 */
#include "config/report_environment.h"

#include <string>

#include "base/number_reader.h"
#include "report/report.h"
#include "report/run_services.h"

namespace torvex {
namespace {

constexpr int64_t kAddressPartCeiling = 0x10000;

// One decimal part of an address; advances pos past its digits.
bool read_part(std::string_view text, size_t& pos, uint16_t& value) {
  size_t start = pos;
  int64_t number = read_digits_held(text, pos, kAddressPartCeiling);
  // Without digits pos stays at start, so "2:/7" fails here. The range test must come before the
  // cast, which would turn 65536 into 0.
  if (pos == start || number >= kAddressPartCeiling) return false;
  value = static_cast<uint16_t>(number);
  return true;
}

bool read_separator(std::string_view text, size_t& pos, char separator) {
  if (pos >= text.size() || text[pos] != separator) return false;
  ++pos;
  return true;
}

[[noreturn]] void refuse(RunServices& ctx, const std::string& value) {
  report_fatal(ctx, {.code = Problem::file_unopened, .detail = value});
}

}  // namespace

std::optional<PointAddress> parse_net_address(std::string_view text) {
  PointAddress address;
  size_t pos = 0;
  if (!read_part(text, pos, address.zone) || !read_separator(text, pos, ':') ||
      !read_part(text, pos, address.net) || !read_separator(text, pos, '/') ||
      !read_part(text, pos, address.node)) {
    return std::nullopt;
  }
  // Text left after the node must be a full ".point": "2:5/7" keeps the point's default, while
  // "2:5/7." fails for want of digits.
  if (pos < text.size() && (!read_separator(text, pos, '.') || !read_part(text, pos, address.point))) {
    return std::nullopt;
  }
  if (pos != text.size()) return std::nullopt;
  return address;
}

void read_report_environment(RunServices& ctx, ReportSettings& settings) {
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
    // Tested before the address is cut out, since npos + 1 would wrap to 0; a comma at 0 means an
    // empty directory.
    if (comma == std::string::npos || comma == 0) refuse(ctx, *value);
    std::string directory = value->substr(0, comma);
    std::optional<PointAddress> from = parse_net_address(std::string_view(*value).substr(comma + 1));
    // refuse does not return, so from holds an address below.
    if (!from || !platform.is_writable_directory(directory)) refuse(ctx, *value);
    settings.netmail_directory = directory;
    settings.netmail_from = *from;
  }
}

}  // namespace torvex
