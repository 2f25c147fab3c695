// Cost of validating one point line, the step pass 2 takes for every line.
#include <benchmark/benchmark.h>

#include "platform/posix_platform.h"
#include "run/run_context.h"
#include "validate/point_line.h"

namespace {

void BM_ValidatePointLine(benchmark::State& state) {
  torvex::PosixPlatform platform;
  torvex::RunContext ctx{platform};
  ctx.settings.phone_file_mode = -1;  // measure the checks, not the disk
  const std::string input = ",17,The Point System,Some Town,Joe Bloggs,-Unpublished-,9600,CM,XA,V34   ";
  std::string line;
  line.reserve(256);
  for (auto _ : state) {
    line.assign(input);
    benchmark::DoNotOptimize(torvex::validate_point_line(ctx, ctx.validate, line, 1, 2, 280, 1));
    benchmark::DoNotOptimize(line.data());
  }
}
BENCHMARK(BM_ValidatePointLine);

}  // namespace
