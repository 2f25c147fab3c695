// The flags check over typical point line flags fields.
#include <benchmark/benchmark.h>

#include <string>

#include "platform/posix_platform.h"
#include "run/run_context.h"
#include "validate/flags_field.h"

namespace {

void BM_CheckFlagsField(benchmark::State& state) {
  torvex::PosixPlatform platform;
  torvex::RunContext ctx{platform};
  ctx.settings.flags_list = "CM,XA,XB,XC,XP,XR,XW,XX,V32B,V34,V42B,V@@,MN,INA,IBN,IFC,ITN,IMI";
  ctx.settings.user_list = "ENC,NC,NEC,REC,ZEC";
  ctx.settings.iflags_list = "IBN,IFC,ITN,IVM";
  ctx.settings.eflags_list = "IMI,ITX";
  ctx.settings.ip_carrier_list = "INA";
  ctx.settings.redundant_rules = {"V34,V32B,V32", "XA,XB,XC,XP,XR,XW,XX"};
  const std::string line = ",1,Joe_BBS,Town,Joe_Doe,-Unpublished-,300,";
  // A mix of cases: plain flags, IP flags with and without an address, a mail address, and a user
  // flag after the U. The names come from the lists set above.
  const std::string field = "CM,XA,V34,INA:bbs.example.org,IBN,IFC,IMI:joe@example.org,U,ENC";
  const std::string full_line = line + field;
  std::string flags;
  for (auto _ : state) {
    // Each round starts from the untouched field, whatever the check did to the string before.
    // Assigning to the same string can reuse its memory.
    flags = field;
    // line.size() is the offset in full_line at which the flags field begins, so it must be taken
    // from the line without the field.
    torvex::check_flags_field(ctx, ctx.validate.flags, full_line, flags, 1, line.size(), "Joe_BBS");
    benchmark::DoNotOptimize(flags.data());
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_CheckFlagsField);

}  // namespace
