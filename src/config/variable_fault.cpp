/*
 * Joins three views into one string whose room is reserved beforehand.
 */
#include "config/variable_fault.h"

namespace torvex {

std::string variable_fault_detail(std::string_view name, std::string_view value, std::string_view fault) {
  std::string detail;
  // The 4 counts "=", " (" and ")", so no append reallocates.
  detail.reserve(name.size() + value.size() + fault.size() + 4);
  detail.append(name).append("=").append(value).append(" (").append(fault).append(")");
  return detail;
}

}  // namespace torvex
