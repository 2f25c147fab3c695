// The detail of a problem with an environment variable that cannot be used:
// the variable, its value and what is wrong with it, so that the keeper sees
// which setting to mend.
#pragma once

#include <string>
#include <string_view>

namespace torvex {

// "NAME=value (fault)", for example "TORVEX_NETMAIL=netmail,2:28 (address does not read)".
std::string variable_fault_detail(std::string_view name, std::string_view value, std::string_view fault);

}  // namespace torvex
