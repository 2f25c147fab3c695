#include "report/operator.h"

#include "run/run_context.h"

namespace torvex {

int edit_line(RunContext&, std::optional<std::string_view>, std::string&, std::string_view, int, int) {
  // The editing window comes with the terminal layer; until then no operator answers.
  return -1;
}

int wait_for_key(RunContext& ctx, int) {
  // The timed wait with its beeps comes with the terminal layer; until then
  // a waiting key is read at once and no key means a time-out.
  if (ctx.platform.key_state() != KeyState::waiting) return 0;
  return ctx.platform.read_key();
}

}  // namespace torvex
