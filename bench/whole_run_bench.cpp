// The whole weekly run of a generated region through the machine's own
// platform in a temporary directory: pass 1, the nodelist check with its
// bossless point check, pass 2 with every field check, the checksum, the phone
// list, the difference file against last week's list, and the text reports
// of TORVEX_REPORTS (one per segment and one for the region, with the
// changes since last week's list).
//
// Reported per size: wall time of one run, point lines per second and the
// peak resident memory of the runs (peak_rss_MB; the process is reset to its
// current size before the runs, so the figure is what a run needs on top of
// the benchmark's own few megabytes).
//
// With TORVEX_BENCH_KEEP set, the region directories stay in the temporary
// directory after the benchmark (torvex-whole-run-<points>/) so that the
// output of two builds can be compared byte for byte.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "bench_region.h"
#include "platform/posix_platform.h"
#include "run/run_driver.h"

namespace {

namespace fs = std::filesystem;

// The directory of the text reports, inside the region's directory.
constexpr const char* kReportsDirectory = "REPORTS";

// The machine's platform with a silent console, asking for text reports.
class QuietPlatform : public torvex::PosixPlatform {
 public:
  void console_write(std::string_view) override {}
  std::optional<std::string> environment(const std::string& name) override {
    if (name == "TORVEX_REPORTS") return std::string(kReportsDirectory);
    return PosixPlatform::environment(name);
  }
};

// Peak resident memory of this process in kilobytes (VmHWM), 0 when unknown.
int64_t peak_resident_kb() {
  std::ifstream status("/proc/self/status");
  std::string word;
  while (status >> word) {
    if (word == "VmHWM:") {
      int64_t kb = 0;
      status >> kb;
      return kb;
    }
  }
  return 0;
}

// Sets the peak resident memory back to the present size (Linux).
void reset_peak_resident() {
  std::ofstream clear("/proc/self/clear_refs");
  clear << "5";
}

// Runs TORVEX in dir with the region's configuration; returns the exit status.
int run_once(torvex::Platform& platform, const fs::path& dir) {
  const fs::path home = fs::current_path();
  fs::current_path(dir);
  const int status = torvex::run_torvex(platform, {"torvex"});
  fs::current_path(home);
  return status;
}

void BM_WholeRun(benchmark::State& state) {
  const torvex::bench::RegionShape shape = torvex::bench::shape_for_points(state.range(0));
  const fs::path dir = fs::temp_directory_path() / ("torvex-whole-run-" + std::to_string(state.range(0)));
  QuietPlatform platform;

  torvex::bench::write_region(dir, shape);
  fs::create_directory(dir / kReportsDirectory);
  // A first run makes this week's list; it becomes last week's, changed a little.
  if (run_once(platform, dir) != 0) {
    state.SkipWithError("the first run of the region failed");
    return;
  }
  const fs::path last_week = torvex::bench::make_last_weeks_list(dir);
  if (last_week.empty()) {
    state.SkipWithError("the first run of the region left no single list");
    return;
  }

  reset_peak_resident();
  for (auto _ : state) {
    state.PauseTiming();
    torvex::bench::remove_run_output(dir, last_week);
    state.ResumeTiming();
    if (run_once(platform, dir) != 0) {
      state.SkipWithError("a run of the region failed");
      return;
    }
  }
  const double points = static_cast<double>(shape.point_lines());
  state.counters["points"] = points;
  state.counters["point_lines/s"] =
      benchmark::Counter(points * static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
  state.counters["peak_rss_MB"] = static_cast<double>(peak_resident_kb()) / 1024.0;

  if (std::getenv("TORVEX_BENCH_KEEP") == nullptr) fs::remove_all(dir);
}
BENCHMARK(BM_WholeRun)->Arg(40000)->Arg(160000)->UseRealTime()->Unit(benchmark::kMillisecond);

}  // namespace
