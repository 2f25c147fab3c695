#include "files/input_files.h"

#include "run/run_context.h"

namespace torvex {

void resolve_input_file(RunContext&, std::string& out, std::string& name, std::string_view, std::string_view, int,
                        bool) {
  out = name;
}

void expand_segment_wildcards(RunContext&, const std::string&) {}

int compare_file_times(RunContext&, const std::string&, const std::string&) { return -1; }

}  // namespace torvex
