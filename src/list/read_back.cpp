#include "list/read_back.h"

#include "report/report.h"
#include "report/run_services.h"

namespace torvex {

void fail_read_back(RunServices& ctx, const std::string& detail) {
  report_fatal(ctx, {.code = Problem::read_back_failed, .detail = detail});
}

}  // namespace torvex
