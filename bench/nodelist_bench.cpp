// Reading a nodelist of 50,000 lines against a full boss table.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <random>
#include <string>

#include "nodelist/bossless_check.h"
#include "platform/posix_platform.h"
#include "run/run_context.h"

namespace {

constexpr int kZones = 4;
constexpr int kNetsPerZone = 125;
// 4 zones x 125 nets x (1 Host line + 99 nodes) = 50,000 lines, and 4 Zone lines on top.
constexpr int kNodesPerNet = 99;  // with the ZONE and HOST lines about 50,000 lines
constexpr int kBosses = torvex::kMaxBossCapacity - 2;  // the most a table holds

class QuietPlatform : public torvex::PosixPlatform {
 public:
  void console_write(std::string_view) override {}
};

std::string write_nodelist() {
  std::filesystem::path path = std::filesystem::temp_directory_path() / "torvex-bench-NODELIST.122";
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << ";A Generated nodelist\r\n";
  for (int zone = 1; zone <= kZones; ++zone) {
    out << "Zone," << zone << ",Zone_" << zone << ",Somewhere,Coordinator,-Unpublished-,300,CM,IBN\r\n";
    for (int net = 100; net < 100 + kNetsPerZone; ++net) {
      out << "Host," << net << ",Net_" << net << ",Town,Host_Sysop,49-30-1234567,33600,CM,XA,V34\r\n";
      for (int node = 1; node <= kNodesPerNet; ++node) {
        // The order of the tests does not matter here: the smallest number that two of the
        // divisors share is 7 x 17 = 119, above the 99 nodes of a net. Node 34 is Hold, 46 is
        // Down, 14 is Pvt and 15 has no keyword.
        const char* keyword = node % 17 == 0 ? "Hold" : node % 23 == 0 ? "Down" : node % 7 == 0 ? "Pvt" : "";
        out << keyword << ',' << node << ",Some_BBS_" << node << ",Town,Sysop_Name,49-30-" << 1000000 + node
            << ",33600,CM,XA,V34,V42B,IBN:bbs.example.org\r\n";
      }
    }
  }
  out << ";E end\r\n\x1A";
  return path.string();
}

void BM_ReadNodelist(benchmark::State& state) {
  const std::string path = write_nodelist();
  QuietPlatform platform;
  auto ctx = std::make_unique<torvex::RunContext>(platform);
  // The table must have its room before the first add_boss.
  torvex::allocate_boss_table(ctx->bosses, torvex::kMaxBossCapacity);
  std::mt19937 random(28);
  // Node numbers are drawn from 1 to 109 while the nodelist stops at 99, so about 10 in 109
  // bosses, some 9%, are not listed. The same address can be drawn more than once.
  for (int i = 0; i < kBosses; ++i) {
    // Most bosses are listed, some are not (node numbers above the listed ones).
    torvex::add_boss(*ctx, ctx->bosses, static_cast<uint16_t>(1 + random() % kZones),
                     static_cast<uint16_t>(100 + random() % kNetsPerZone),
                     static_cast<uint16_t>(1 + random() % (kNodesPerNet + 10)));
  }
  // Sorted once, after the last boss is added and before the first reading. Filling and sorting
  // stay outside the timed loop.
  torvex::sort_boss_order(ctx->bosses, 0, ctx->bosses.count);
  for (auto _ : state) {
    benchmark::DoNotOptimize(torvex::read_nodelist(*ctx, ctx->bosses, path));
  }
  // Counts the Host line and the 99 nodes of each net, 50,000 lines per round; the Zone and
  // comment lines are left out.
  state.SetItemsProcessed(state.iterations() * kZones * kNetsPerZone * (kNodesPerNet + 1));
  std::filesystem::remove(path);
}
BENCHMARK(BM_ReadNodelist)->Unit(benchmark::kMillisecond);

}  // namespace
