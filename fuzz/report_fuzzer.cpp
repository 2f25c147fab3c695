// Fuzzes the reports to the bosses: the two variables TORVEX_REPORTS and
// TORVEX_NETMAIL, a netmail area that already holds files of fuzzed names,
// and a segment whose problems fill the reports.
//
// Input: an option byte; then the value of TORVEX_REPORTS, the value of
// TORVEX_NETMAIL, the names of the files in the netmail area "net" (one a
// line; a name ending in "/" is a directory) and the segment, separated by
// lines "~~". Option bit 0 makes TORVEX_REPORTS "rep" and bit 1 puts "net,"
// in front of the netmail value, so that most inputs reach the writers.
//
// Checked: the run ends with 0 or a problem's code; no file of the area is
// changed or replaced; every new file of the area is a message N.msg numbered
// above every N.msg that was there, and no text report or message holds a
// control character but its line ends (and the message's own kludge lines).
#include <cctype>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "base/control_characters.h"
#include "files/netmail_message.h"
#include "report/problems.h"
#include "run/run_driver.h"
#include "support/confined_platform.h"
#include "support/fuzz_input.h"
#include "support/temp_dir.h"

namespace {

using namespace torvex;
namespace fs = std::filesystem;

constexpr std::string_view kPartMark = "\n~~\n";
constexpr size_t kMostAreaFiles = 16;
constexpr size_t kLongestName = 40;

std::string file_bytes(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The number of a name "N.msg" (any letter case, at most nine digits).
std::optional<uint64_t> message_number(const std::string& name) {
  size_t dot = name.find('.');
  if (dot == 0 || dot == std::string::npos || dot > 9 || name.size() != dot + 4) return std::nullopt;
  std::string extension = name.substr(dot + 1);
  for (char& c : extension) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  if (extension != "msg") return std::nullopt;
  for (size_t i = 0; i < dot; ++i) {
    if (name[i] < '0' || name[i] > '9') return std::nullopt;
  }
  return std::stoull(name.substr(0, dot));
}

// The area's files before the run: name and bytes (directories left out).
std::map<std::string, std::string> make_area(const fuzzing::WorkDirectory& work, std::string_view names) {
  std::map<std::string, std::string> files;
  fs::create_directory(work.path() / "net");
  size_t made = 0;
  for (std::string_view line : fuzzing::split(names, '\n')) {
    if (made == kMostAreaFiles) break;
    bool directory = !line.empty() && line.back() == '/';
    if (directory) line.remove_suffix(1);
    std::string name(line.substr(0, kLongestName));
    const bool usable = !name.empty() && name != "." && name != ".." &&
                        name.find_first_of(std::string_view("/\0", 2)) == std::string::npos;
    if (!usable) continue;
    std::error_code error;
    if (fs::exists(work.path() / "net" / name, error)) continue;
    ++made;
    if (directory) {
      fs::create_directory(work.path() / "net" / name, error);
    } else {
      work.write("net/" + name, "kept: " + name);
      files[name] = "kept: " + name;
    }
  }
  return files;
}

bool names_directory(const fuzzing::WorkDirectory& work, const std::string& name) {
  if (name.empty() || name.find('\0') != std::string::npos) return false;
  std::error_code error;
  return fs::is_directory(work.path() / name, error);
}

void check_no_control_characters(std::string_view text, std::string_view allowed) {
  for (char c : text) {
    if (is_control_character(c) && allowed.find(c) == std::string_view::npos) __builtin_trap();
  }
}

// A message as written: the header's texts, then kludge lines, text lines, a NUL.
void check_message(const std::string& bytes) {
  if (bytes.size() < kStoredHeaderSize + 1 || bytes.back() != '\0') __builtin_trap();
  // From, to and subject: NUL-padded texts without control characters.
  for (auto [offset, size] : {std::pair<size_t, size_t>{0, 36}, {36, 36}, {72, 72}}) {
    std::string_view field(bytes.data() + offset, size);
    check_no_control_characters(field.substr(0, field.find('\0')), "");
  }
  std::string_view body(bytes.data() + kStoredHeaderSize, bytes.size() - kStoredHeaderSize - 1);
  bool kludges = true;
  for (std::string_view line : fuzzing::split(body, '\r')) {
    if (kludges && !line.empty() && line[0] == '\x01') {
      if (!line.starts_with("\x01INTL ") && !line.starts_with("\x01" "FMPT ") && !line.starts_with("\x01TOPT ") &&
          !line.starts_with("\x01MSGID: ")) {
        __builtin_trap();
      }
      line.remove_prefix(1);
    } else {
      kludges = false;
    }
    check_no_control_characters(line, "");
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const fuzzing::WorkDirectory work;
  work.clear();
  fuzzing::InputReader input(data, size);
  const uint8_t options = input.byte();
  std::string reports(input.piece(kPartMark));
  std::string netmail(input.piece(kPartMark));
  const std::map<std::string, std::string> area = make_area(work, input.piece(kPartMark));
  work.write("SEG.LST", input.rest());
  fs::create_directory(work.path() / "rep");
  if (options & 0x01) reports = "rep";
  if (options & 0x02) netmail = "net," + netmail;
  // A value naming a directory that is there names the one of its kind, so
  // that reports and messages are looked for where they belong.
  if (names_directory(work, reports)) reports = "rep";
  const size_t comma = netmail.rfind(',');
  if (comma != std::string::npos && names_directory(work, netmail.substr(0, comma))) {
    netmail = "net" + netmail.substr(comma);
  }

  uint64_t highest = 0;
  for (const auto& entry : fs::directory_iterator(work.path() / "net")) {
    if (!entry.is_regular_file()) continue;
    if (std::optional<uint64_t> number = message_number(entry.path().filename().string())) {
      highest = std::max(highest, *number);
    }
  }

  testing::ScopedWorkingDirectory inside(work.path());
  fuzzing::ConfinedPlatform platform(work.path());
  platform.env["TORVEX_REPORTS"] = reports;
  platform.env["TORVEX_NETMAIL"] = netmail;
  std::vector<std::string> args = {"torvex", "i=SEG.LST", "-n", "-h", "-t", "-d", "l", "-m"};
  if (options & 0x04) args.push_back("*");
  if (options & 0x08) args.push_back("-e=1");
  const int status = run_torvex(platform, args);
  if (status != 0 && !problem_of_code(status)) __builtin_trap();

  for (const auto& [name, bytes] : area) {
    if (file_bytes(work.path() / "net" / name) != bytes) __builtin_trap();  // a file of the area was replaced
  }
  for (const auto& entry : fs::directory_iterator(work.path() / "net")) {
    const std::string name = entry.path().filename().string();
    if (area.count(name) || entry.is_directory()) continue;
    std::optional<uint64_t> number = message_number(name);
    if (!number || *number <= highest || *number < 2 || name.substr(name.size() - 4) != ".msg") __builtin_trap();
    check_message(file_bytes(entry.path()));
  }
  for (const auto& entry : fs::directory_iterator(work.path() / "rep")) {
    check_no_control_characters(file_bytes(entry.path()), "\r\n");
  }
  check_no_control_characters(platform.console, "\n");
  check_no_control_characters(file_bytes(work.path() / "TORVEX.LOG"), "\r\n");
  return 0;
}
