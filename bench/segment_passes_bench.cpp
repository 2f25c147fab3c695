// Both passes over one large boss format segment: 9,000 bosses with ten
// points each. The time per line should stay flat as the segment grows.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "platform/posix_platform.h"
#include "run/run_context.h"
#include "merge/segment_merge.h"
#include "scan/segment_scan.h"

namespace {

class QuietPlatform : public torvex::PosixPlatform {
 public:
  void console_write(std::string_view) override {}
};

// The name holds only the boss count, so both passes use the same path for a given size. Each
// writes the segment itself and removes it at the end.
std::filesystem::path write_segment(int bosses) {
  std::filesystem::path path = std::filesystem::temp_directory_path() / ("torvex-bench-" + std::to_string(bosses));
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  for (int b = 1; b <= bosses; ++b) {
    // The net goes up every hundred bosses, but node numbers run on: boss 99 is 2:1/99, boss 100
    // is 2:2/100 and boss 9000 is 2:91/9000. No address occurs twice.
    out << "Boss,2:" << (b / 100 + 1) << "/" << b << "\r\n";
    for (int p = 1; p <= 10; ++p) out << "," << p << ",Point_" << p << ",Town,Joe_Doe,-Unpublished-,9600,XA\r\n";
  }
  return path;
}

void BM_PassOne(benchmark::State& state) {
  int bosses = static_cast<int>(state.range(0));
  std::filesystem::path path = write_segment(bosses);
  QuietPlatform platform;
  for (auto _ : state) {
    // Scanning fills the boss table, so each round needs an empty one. The context and the table
    // allocation are timed with the scan.
    torvex::RunContext ctx(platform);
    torvex::allocate_boss_table(ctx.bosses, torvex::kMaxBossCapacity);
    ctx.log.message_buffer = "Pass1, scanning segment: X ";
    torvex::scan_segment(ctx, ctx.bosses, torvex::TextFile::open(platform, path.string(), torvex::OpenMode::read), path.string());
    benchmark::DoNotOptimize(ctx.bosses.count);
  }
  // 11 lines per boss, the Boss line and its ten points; 9,000 bosses make 99,000 lines.
  state.SetItemsProcessed(state.iterations() * bosses * 11);
  std::filesystem::remove(path);
}
// Two sizes a factor of ten apart: with a flat cost per line, the items per second stay about the
// same.
BENCHMARK(BM_PassOne)->Arg(900)->Arg(9000);

void BM_PassTwo(benchmark::State& state) {
  int bosses = static_cast<int>(state.range(0));
  std::filesystem::path path = write_segment(bosses);
  std::filesystem::path list = path.string() + ".out";
  QuietPlatform platform;
  for (auto _ : state) {
    torvex::RunContext ctx(platform);
    // Pass 1 is not run here, so pass 2 starts with an empty boss table.
    torvex::allocate_boss_table(ctx.bosses, torvex::kMaxBossCapacity);
    ctx.settings.segment_list = {path.string()};
    // Entry 0 belongs to the one segment in the list above. It is set by hand, as no scan has run
    // on this context.
    ctx.merge.segment_formats[0] = torvex::kFormatBoss;
    ctx.list.file = torvex::TextFile::open(platform, list.string(), torvex::OpenMode::write_read);
    torvex::PassTwo pass{ctx.merge, ctx.list, ctx.bosses, ctx.validate};
    torvex::merge_segments(ctx, pass);
    // Closed within the round, so that the cost of closing is timed and the next round can open
    // the same path afresh.
    ctx.list.file->close();
    benchmark::DoNotOptimize(ctx.list.points_written);
  }
  state.SetItemsProcessed(state.iterations() * bosses * 11);
  std::filesystem::remove(path);
  std::filesystem::remove(list);
}
BENCHMARK(BM_PassTwo)->Arg(900)->Arg(9000);

}  // namespace
