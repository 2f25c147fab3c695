#include "config/config_file.h"

#include "run/run_context.h"

namespace torvex {

int load_config_file(RunContext&, std::string& line_buffer, size_t) {
  line_buffer.clear();
  return 0;
}

void show_usage(RunContext&) {}

}  // namespace torvex
