/*
 * Reads the environment variable afresh on each call and compares its text with the off words.
 */
#include "report/verify_switch.h"

#include "base/ascii_text.h"
#include "report/run_services.h"

namespace torvex {

bool verify_wanted(RunServices& ctx) {
  std::optional<std::string> value = ctx.platform.environment(kVerifyVariable);
  if (!value) return true;
  // Other values, such as "00" or an empty one, leave the checks on.
  return !(*value == "0" || equals_ignoring_case(*value, "no") || equals_ignoring_case(*value, "off"));
}

}  // namespace torvex
