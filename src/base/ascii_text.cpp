/*
 * Compares byte by byte after upper-casing, so '_' (95) sorts after 'z', which counts as 'Z' (90).
 */
#include "base/ascii_text.h"

#include <algorithm>

namespace torvex {

bool less_ignoring_case(std::string_view a, std::string_view b) {
  return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
    return static_cast<unsigned char>(upper_ascii(x)) < static_cast<unsigned char>(upper_ascii(y));
  });
}

}  // namespace torvex
