// A 64-bit hash of a line's text: two lines with the same hash are taken for
// the same text without either being kept.
#pragma once

#include <cstdint>
#include <string_view>

namespace torvex {

// Folds text into hash (0 to start); a line read in pieces is folded piece
// by piece. Sixteen bytes a step in two lanes, as the lists are long.
uint64_t fold_line_hash(uint64_t hash, std::string_view text);

}  // namespace torvex
