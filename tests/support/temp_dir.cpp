/*
 * Gives a test its own directory under the system's temporary path, made in the constructor and
 * deleted with its contents in the destructor, plus file helpers that resolve names against it. A
 * second guard switches the process-wide working directory and puts the old one back, so such
 * guards have to be nested, not interleaved.
 */
#include "support/temp_dir.h"

#include <chrono>
#include <fstream>
#include <random>
#include <sstream>

namespace torvex::testing {

TempDir::TempDir() {
  std::random_device random;
  auto base = std::filesystem::temp_directory_path();
  for (;;) {
    path_ = base / ("torvex-test-" + std::to_string(random()));
    // False means the name is already taken, so another is drawn; other failures throw and end the
    // loop.
    if (std::filesystem::create_directory(path_)) break;
  }
}

TempDir::~TempDir() {
  // The error_code overload keeps a failed removal from throwing out of the destructor.
  std::error_code ignored;
  std::filesystem::remove_all(path_, ignored);
}

void TempDir::write(const std::string& name, const std::string& bytes) const {
  std::filesystem::path target = path_ / name;
  std::filesystem::create_directories(target.parent_path());
  std::ofstream out(target, std::ios::binary | std::ios::trunc);
  out << bytes;
}

std::string TempDir::read(const std::string& name) const {
  std::ifstream in(path_ / name, std::ios::binary);
  std::ostringstream content;
  content << in.rdbuf();
  return content.str();
}

bool TempDir::exists(const std::string& name) const { return std::filesystem::exists(path_ / name); }

void TempDir::set_mtime(const std::string& name, int64_t seconds) const {
  using namespace std::chrono;
  auto system_time = system_clock::time_point{std::chrono::seconds{seconds}};
  // file_clock may count from another epoch than system_clock, so the value is converted, not
  // copied.
  auto file_time = file_clock::from_sys(system_time);
  std::filesystem::last_write_time(path_ / name, file_time);
}

ScopedWorkingDirectory::ScopedWorkingDirectory(const std::filesystem::path& directory)
    : previous_(std::filesystem::current_path()) {
  std::filesystem::current_path(directory);
}

ScopedWorkingDirectory::~ScopedWorkingDirectory() {
  std::error_code ignored;
  std::filesystem::current_path(previous_, ignored);
}

int64_t epoch_seconds(int year, int month, int day, int hour, int minute, int second) {
  using namespace std::chrono;
  sys_days days = year_month_day{std::chrono::year{year}, std::chrono::month{static_cast<unsigned>(month)},
                                 std::chrono::day{static_cast<unsigned>(day)}};
  // 1970-01-02 at the default hour 12 gives 1 * 86400 + 43200 = 129600.
  return static_cast<int64_t>(days.time_since_epoch().count()) * 86400 + hour * 3600 + minute * 60 + second;
}

}  // namespace torvex::testing
