// The read-back checks on a region of 40,000 points (400 bosses with 100
// points each): the list read back from disk and checked, and the difference
// file of a weekly change (2% of the point lines changed) applied to the old
// list and compared with the new one. For scale, the making of that
// difference file without its check.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "diff/diff_names.h"
#include "diff/difference_check.h"
#include "diff/difference_file.h"
#include "list/list_checksum.h"
#include "list/written_list_check.h"
#include "platform/posix_platform.h"
#include "run/run_context.h"

namespace {

// The machine's platform with a silent console; the checks can be switched off.
class QuietPlatform : public torvex::PosixPlatform {
 public:
  // Read at each lookup of the variable, so a benchmark can switch it between two steps on the
  // same platform.
  bool checks_off = false;
  void console_write(std::string_view) override {}
  // Answers "off" for TORVEX_VERIFY while checks_off is set. Other names, and this one when the
  // flag is clear, get the value from the real environment.
  std::optional<std::string> environment(const std::string& name) override {
    if (checks_off && name == "TORVEX_VERIFY") return "off";
    return PosixPlatform::environment(name);
  }
};

constexpr int kBosses = 400;
constexpr int kPointsPerBoss = 100;

// Gives 2 opening lines and, per boss, a separator, a Boss line and 100 point lines: 2 + 400 x 102
// = 40,802 lines.
std::vector<std::string> region_lines(std::mt19937& rng) {
  std::uniform_int_distribution<uint32_t> any(0, 999999);
  std::vector<std::string> lines = {";S Created by TORVEX 1.07 beta 2007.08.02", ";S"};
  for (int boss = 0; boss < kBosses; ++boss) {
    lines.push_back(";");
    std::string boss_line = "Boss,2:";
    // A hundred bosses to a net, with nodes from 1: boss 0 is 2:500/1, boss 250 is 2:502/51 and
    // boss 399 is 2:503/100.
    boss_line.append(std::to_string(500 + boss / 100)).append("/").append(std::to_string(boss % 100 + 1));
    lines.push_back(boss_line);
    for (int point = 1; point <= kPointsPerBoss; ++point) {
      std::string line = ",";
      line.append(std::to_string(point)).append(",Sys_").append(std::to_string(any(rng)));
      line.append(",Town_").append(std::to_string(any(rng))).append(",Some_Sysop,-Unpublished-,33600,CM,XA,V34");
      lines.push_back(line);
    }
  }
  return lines;
}

// A list as the writer makes it: the header line with the checksum of the rest.
void write_list(const std::filesystem::path& path, const std::string& header, const std::vector<std::string>& lines) {
  std::string body;
  for (const std::string& line : lines) body += line + "\r\n";
  uint16_t crc = 0;
  // The checksum runs over the body with its CR LF pairs, but not over the header or the
  // end-of-file mark. The body is therefore built in full before the header can be written.
  for (char c : body) crc = torvex::crc16_update(static_cast<uint8_t>(c), crc);
  char number[8];
  // Always five digits, so 812 becomes 00812. A 16-bit value is 65535 at most, which fits the
  // buffer with its closing null.
  std::snprintf(number, sizeof number, "%05u", crc);
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << header << number << "\r\n" << body << '\x1a';
}

// The file names all three benchmarks share. Here the difference file has its full name with the
// number.
struct Region {
  std::filesystem::path directory;
  torvex::DifferenceNames names;
};

const Region& region() {
  // Made at the first call and kept for the whole process, so the benchmarks can run in any order
  // or alone and still find both lists on disk.
  static const Region made = [] {
    Region r;
    r.directory = std::filesystem::temp_directory_path() / "torvex-bench-read-back";
    std::filesystem::create_directories(r.directory);
    r.names.old_list = (r.directory / "P28-LIST.271").string();
    r.names.new_list = (r.directory / "P28-LIST.278").string();
    r.names.difference_file = (r.directory / "P28-DIFF.278").string();
    std::mt19937 rng(278);
    std::vector<std::string> old_lines = region_lines(rng);
    std::vector<std::string> new_lines = old_lines;
    std::uniform_int_distribution<size_t> where(0, new_lines.size() - 1);
    // 40,000 / 50 = 800 draws over all lines. A draw that hits a separator, a Boss line or a line
    // already changed does nothing, so slightly fewer than 2% of the points change.
    for (int i = 0; i < kBosses * kPointsPerBoss / 50; ++i) {
      std::string& line = new_lines[where(rng)];
      size_t sysop = line.find(",Some_Sysop");
      // 11 is the length of ",Some_Sysop" with its comma. The new name is one character shorter,
      // so later bytes of the list shift as well.
      if (sysop != std::string::npos) line.replace(sysop, 11, ",New_Sysop");
    }
    write_list(r.names.old_list, ";A Pointlist for Friday 28-Sep-2007 -- Day number 271 : ", old_lines);
    write_list(r.names.new_list, ";A Pointlist for Friday 5-Oct-2007 -- Day number 278 : ", new_lines);
    return r;
  }();
  return made;
}

// The caller decides through checks_off whether the new file is also checked; this function only
// sets the names. The difference file name goes in without the number that region() has in its
// full name.
void make_difference_file(QuietPlatform& platform) {
  torvex::RunContext ctx(platform);
  ctx.settings.pointlist_name = region().names.new_list;
  ctx.list.old_list_name = region().names.old_list;
  ctx.settings.difference_file_name = (region().directory / "P28-DIFF").string();
  torvex::write_difference_file(ctx, ctx.list);
}

void BM_ListReadBack(benchmark::State& state) {
  QuietPlatform platform;
  torvex::RunContext ctx(platform);
  ctx.settings.pointlist_name = region().names.new_list;
  // This context has not written the list itself, so the point count is set by hand. It must stay
  // in step with region_lines: 400 x 100 = 40,000.
  ctx.list.points_written = kBosses * kPointsPerBoss;
  for (auto _ : state) torvex::check_written_list(ctx, ctx.list);
  state.counters["list_bytes"] = static_cast<double>(std::filesystem::file_size(region().names.new_list));
}
BENCHMARK(BM_ListReadBack)->Unit(benchmark::kMillisecond);

void BM_DifferenceReadBack(benchmark::State& state) {
  QuietPlatform platform;
  // The order matters: the file is made with the checks off, then they are switched on again
  // before the timed loop, as the lookup would otherwise still answer "off" there.
  platform.checks_off = true;
  make_difference_file(platform);
  platform.checks_off = false;
  torvex::RunContext ctx(platform);
  for (auto _ : state) torvex::check_difference_file(ctx, region().names);
  state.counters["diff_bytes"] = static_cast<double>(std::filesystem::file_size(region().names.difference_file));
}
BENCHMARK(BM_DifferenceReadBack)->Unit(benchmark::kMillisecond);

void BM_DifferenceFileWithoutCheck(benchmark::State& state) {
  QuietPlatform platform;
  platform.checks_off = true;
  // Each round writes the same file anew from a new context, so the time includes setting up that
  // context.
  for (auto _ : state) make_difference_file(platform);
}
BENCHMARK(BM_DifferenceFileWithoutCheck)->Unit(benchmark::kMillisecond);

}  // namespace
