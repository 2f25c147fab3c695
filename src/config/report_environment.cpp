#include "config/report_environment.h"

#include <string>

#include "base/number_reader.h"
#include "config/variable_fault.h"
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

constexpr std::string_view kReportsVariable = "TORVEX_REPORTS";
constexpr std::string_view kNetmailVariable = "TORVEX_NETMAIL";

// Ends the run with problem 22, naming the variable, its value and the fault.
[[noreturn]] void refuse(RunServices& ctx, std::string_view variable, const std::string& value,
                         std::string_view fault) {
  report_fatal(ctx, {.code = Problem::file_unopened, .detail = variable_fault_detail(variable, value, fault)});
}

// What keeps a directory from taking the reports, or nullopt when it can.
std::optional<std::string_view> directory_fault(Platform& platform, const std::string& directory) {
  std::optional<FileStatus> status = platform.file_status(directory);
  if (!status) return "no such directory";
  if (!status->directory) return "not a directory";
  if (!platform.is_writable_directory(directory)) return "cannot be written";
  return std::nullopt;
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
  std::optional<std::string> value = platform.environment(std::string(kReportsVariable));
  if (value && !value->empty()) {
    if (std::optional<std::string_view> fault = directory_fault(platform, *value)) {
      refuse(ctx, kReportsVariable, *value, *fault);
    }
    settings.reports_directory = *value;
  }
  value = platform.environment(std::string(kNetmailVariable));
  if (value && !value->empty()) {
    // The address holds no comma, so the last comma ends the directory.
    size_t comma = value->rfind(',');
    std::optional<PointAddress> from;
    if (comma != std::string::npos) from = parse_net_address(std::string_view(*value).substr(comma + 1));
    if (!from) refuse(ctx, kNetmailVariable, *value, "address does not read");
    std::string directory = value->substr(0, comma);
    if (std::optional<std::string_view> fault = directory_fault(platform, directory)) {
      refuse(ctx, kNetmailVariable, *value, *fault);
    }
    settings.netmail_directory = directory;
    settings.netmail_from = *from;
  }
}

}  // namespace torvex
