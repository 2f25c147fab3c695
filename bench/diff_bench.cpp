// The difference file over large lists: a weekly change (2% of the lines of
// a 200,000-line list changed, scattered) and two unrelated lists, where the
// whole of the new list is one changed block.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "diff/difference_file.h"
#include "platform/posix_platform.h"
#include "run/run_context.h"

namespace {

// The machine's platform with a silent console.
class QuietPlatform : public torvex::PosixPlatform {
 public:
  void console_write(std::string_view) override {}
};

// Makes a boss format point line such as ",7,Sys_41,Town_90210,Some_Sysop,...". The generator is
// drawn from twice, system first and town second, in separate statements, so one seed gives the
// same lines with the same library.
std::string point_line(std::mt19937& rng, uint32_t number) {
  std::uniform_int_distribution<uint32_t> any(0, 999999);
  std::string line = ",";
  line.append(std::to_string(number)).append(",Sys_").append(std::to_string(any(rng)));
  line.append(",Town_").append(std::to_string(any(rng))).append(",Some_Sysop,-Unpublished-,33600,CM,XA,V34");
  return line;
}

// Binary mode keeps the CR LF pairs as they are written here. The header is fixed text and the
// same for both lists of a pair, its closing figure included, so the two files differ only in the
// lines passed in.
void write_list(const std::filesystem::path& path, const std::vector<std::string>& lines) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << ";A Pointlist for Friday 5-Oct-2007 -- Day number 278 : 12345\r\n";
  for (const std::string& line : lines) out << line << "\r\n";
  out << '\x1a';
}

// The names for one comparison. The diff name has no extension; the two list names end in day
// numbers a week apart, 271 and 278.
struct ListPair {
  std::filesystem::path directory;
  std::string old_list, new_list, diff;
};

// Each name gets a directory of its own, so the two benchmarks, which use the same file names, do
// not overwrite each other's lists.
ListPair make_pair(const char* name, const std::vector<std::string>& old_lines,
                   const std::vector<std::string>& new_lines) {
  ListPair pair;
  pair.directory = std::filesystem::temp_directory_path() / (std::string("torvex-bench-") + name);
  std::filesystem::create_directories(pair.directory);
  pair.old_list = (pair.directory / "P28-LIST.271").string();
  pair.new_list = (pair.directory / "P28-LIST.278").string();
  pair.diff = (pair.directory / "P28-DIFF").string();
  write_list(pair.old_list, old_lines);
  write_list(pair.new_list, new_lines);
  return pair;
}

void run_pair(benchmark::State& state, const ListPair& pair) {
  QuietPlatform platform;
  for (auto _ : state) {
    // A new context for each round keeps state of one comparison out of the next. Its making is
    // inside the timed loop and so part of the figure.
    torvex::RunContext ctx(platform);
    ctx.settings.pointlist_name = pair.new_list;
    ctx.list.old_list_name = pair.old_list;
    ctx.settings.difference_file_name = pair.diff;
    torvex::write_difference_file(ctx, ctx.list);
  }
  // The name was set without an extension; the file is looked up under the number of the new list,
  // 278. This must follow the loop, since file_size throws when there is no such file.
  state.counters["diff_bytes"] = static_cast<double>(std::filesystem::file_size(pair.diff + ".278"));
}

void BM_ScatteredChanges(benchmark::State& state) {
  // The library may call this function several times while it looks for a good iteration count.
  // The static pair is made on the first call only, outside the timed loop.
  static const ListPair pair = [] {
    std::mt19937 rng(278);
    std::vector<std::string> old_lines;
    // Point numbers run from 1 to 1000 and start again: i = 999 gives 1000 and i = 1000 gives 1.
    for (uint32_t i = 0; i < 200000; ++i) old_lines.push_back(point_line(rng, i % 1000 + 1));
    std::vector<std::string> new_lines = old_lines;
    std::uniform_int_distribution<size_t> where(0, new_lines.size() - 1);
    // 4,000 draws on 200,000 lines are 2% at most, because a place can be drawn twice. The new
    // line has point number 1 wherever it lands.
    for (int i = 0; i < 4000; ++i) new_lines[where(rng)] = point_line(rng, 1);
    return make_pair("scattered", old_lines, new_lines);
  }();
  run_pair(state, pair);
}
BENCHMARK(BM_ScatteredChanges)->Unit(benchmark::kMillisecond);

void BM_UnrelatedLists(benchmark::State& state) {
  static const ListPair pair = [] {
    std::mt19937 rng(271);
    std::vector<std::string> old_lines, new_lines;
    // One generator runs on through both loops, so lines at the same place agree in number and
    // closing fields but get their own system and town numbers.
    for (uint32_t i = 0; i < 50000; ++i) old_lines.push_back(point_line(rng, i + 1));
    for (uint32_t i = 0; i < 50000; ++i) new_lines.push_back(point_line(rng, i + 1));
    return make_pair("unrelated", old_lines, new_lines);
  }();
  run_pair(state, pair);
}
BENCHMARK(BM_UnrelatedLists)->Unit(benchmark::kMillisecond);

}  // namespace
