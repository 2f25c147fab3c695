#include "config/options.h"

#include "run/run_context.h"

namespace torvex {

int apply_option(RunContext&, std::string_view) { return 0; }

int apply_command_line(RunContext& ctx, const std::vector<std::string>& args) {
  for (size_t i = 1; i < args.size(); ++i) {
    int result = apply_option(ctx, args[i]);
    if (result != 0) return result * static_cast<int>(i);
  }
  return 0;
}

bool expand_environment(RunContext&, std::string&, size_t) { return true; }

int32_t phone_key(std::string_view) { return 0; }

}  // namespace torvex
