// The segment reports a keeper asks for through the environment:
// TORVEX_REPORTS=<directory> for text reports, TORVEX_NETMAIL=<directory>,
// <zone>:<net>/<node>[.<point>] for netmail messages from that address.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace torvex {

struct RunContext;

struct NetAddress {
  uint16_t zone = 0, net = 0, node = 0, point = 0;
  bool operator==(const NetAddress&) const = default;
};

struct ReportSettings {
  std::string reports_directory;  // empty: no text reports
  std::string netmail_directory;  // empty: no netmail
  NetAddress netmail_from;        // the keeper's address, sender of the netmail
  bool wanted() const { return !reports_directory.empty() || !netmail_directory.empty(); }
};

// Reads "zone:net/node" with an optional ".point", each part a decimal
// number of at most 65535 and nothing else around it.
std::optional<NetAddress> parse_net_address(std::string_view text);

// Reads both variables into settings. A directory that is not there or not
// writable, or an address that does not read, ends the run with problem 22
// and the variable's value.
void read_report_environment(RunContext& ctx, ReportSettings& settings);

}  // namespace torvex
