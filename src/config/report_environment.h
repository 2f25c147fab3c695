// The segment reports a keeper asks for through the environment:
// TORVEX_REPORTS=<directory> for text reports, TORVEX_NETMAIL=<directory>,
// <zone>:<net>/<node>[.<point>] for netmail messages from that address.
#pragma once

#include <optional>
#include <string_view>

#include "base/settings.h"
#include "report/segment_reports.h"

namespace torvex {

struct RunServices;

// Reads "zone:net/node" with an optional ".point", each part a decimal
// number of at most 65535 and nothing else around it.
std::optional<PointAddress> parse_net_address(std::string_view text);

// Reads both variables into settings; an empty value counts as not set. A
// directory that is not there, not a directory or not writable, or an
// address that does not read, ends the run with problem 22, its detail naming
// the variable, its value and the fault.
void read_report_environment(RunServices& ctx, ReportSettings& settings);

}  // namespace torvex
