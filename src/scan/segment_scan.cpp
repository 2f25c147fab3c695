#include "scan/segment_scan.h"

#include "report/log.h"
#include "run/run_context.h"

namespace torvex {

int16_t scan_segment(RunContext& ctx, std::unique_ptr<TextFile> file, const std::string&) {
  file->close();
  log_message(ctx, ctx.log.message_buffer + "(St. Louis, Boss)\n", kLevelInfo);
  return kFormatUnknown;
}

}  // namespace torvex
