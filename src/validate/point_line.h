// Point line validation: a Boss line or point line is split into its eight
// fields, cut to their widths, repaired field by field and rebuilt in place.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace torvex {

struct RunContext;

enum class Verdict { keep, drop };

struct ValidateState {
  std::optional<int32_t> boss_phone_key;  // phone key of the most recent Boss line
};

// Repairs line in place; drop means the line is not written.
Verdict validate_point_line(RunContext& ctx, std::string& line, long line_number, uint16_t boss_zone,
                            uint16_t boss_net, uint16_t boss_node);

}  // namespace torvex
