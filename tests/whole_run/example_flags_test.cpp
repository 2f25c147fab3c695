// examples/flags.ctl, the flag control file with the flags of the FidoNet
// standard: every word of it is taken as written, every flag of the standard
// passes it, and the real segments of the shared data lose none of them.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "config/flag_control_file.h"
#include "run/run_context.h"
#include "support/whole_run.h"
#include "validate/flag_patterns.h"

namespace torvex::testing {
namespace {

namespace fs = std::filesystem;

const fs::path kExampleFile = fs::path(TORVEX_SOURCE_DIR) / "examples/flags.ctl";

// The flags of the standard, written out here on their own so that the file
// is held against them: operating conditions, modem, ISDN, compression and
// requests, internet flags with their carriers, the user flags in common use.
const std::vector<std::string> kRegularFlags = {
    "CM",   "MO",    "LO",    "ICM",   "INO4", "V22",  "V29", "V32", "V32B", "V32T", "V34", "V42",
    "V42B", "MNP",   "H96",   "HST",   "H14",  "H16",  "MAX", "PEP", "CSP",  "ZYX",  "VFC", "Z19",
    "V90C", "V90S",  "X2C",   "X2S",   "V110L", "V110H", "V120L", "V120H", "X75", "ISDN", "MN", "XA",
    "XB",   "XC",    "XP",    "XR",    "XW",   "XX",   "#01", "#02", "#08",  "#09",  "#18", "#20",
    "TAX",  "TMW",   "Tmx",   "TaB",
};
const std::vector<std::string> kInternetFlags = {"INA", "IBN", "IFC", "ITN", "IVM", "IFT"};
const std::vector<std::string> kEmailFlags = {"IEM", "IMI", "ISE", "ITX", "IUC"};
const std::vector<std::string> kUserFlags = {"ENC", "NC", "NEC", "REC", "ZEC"};

// The name of a flag: the part before its first colon.
std::string flag_name(const std::string& flag) { return flag.substr(0, flag.find(':')); }

bool is_standard_flag(const std::string& flag) {
  std::string name = flag_name(flag);
  for (const auto* list : {&kRegularFlags, &kInternetFlags, &kEmailFlags, &kUserFlags}) {
    for (const std::string& standard : *list) {
      if (standard == name) return true;
    }
  }
  // Online times: T and two letters A to X, a lower-case one half an hour later.
  auto hour = [](char c) { return (c >= 'A' && c <= 'X') || (c >= 'a' && c <= 'x'); };
  return name.size() == 3 && name[0] == 'T' && hour(name[1]) && hour(name[2]);
}

std::vector<std::string> file_lines() {
  std::ifstream in(kExampleFile, std::ios::binary);
  std::vector<std::string> lines;
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

std::vector<std::string> words_of(const std::string& values) {
  std::vector<std::string> words;
  std::istringstream in(values);
  for (std::string word; in >> word;) words.push_back(word);
  return words;
}

std::string joined(const std::vector<std::string>& words, char separator) {
  std::string text;
  for (const std::string& word : words) text += (text.empty() ? "" : std::string(1, separator)) + word;
  return text;
}

// Every line keeps the file's rules, so nothing of it is cut or dropped: read
// by the program, the lists hold every word as written, in order.
TEST(ExampleFlagControlFile, EveryWordIsTakenAsWritten) {
  const std::vector<std::string> lines = file_lines();
  ASSERT_FALSE(lines.empty()) << kExampleFile;
  std::vector<std::string> flags, iflags, eflags, user, redundant, convert;
  for (size_t i = 0; i < lines.size(); ++i) {
    const std::string& line = lines[i];
    SCOPED_TRACE("line " + std::to_string(i + 1) + ": " + line);
    EXPECT_LE(line.size(), 77u) << "longer lines are cut";
    EXPECT_EQ(line.find_first_of("\t\r"), std::string::npos);
    if (line.empty() || line[0] == ';') continue;
    size_t blank = line.find(' ');
    ASSERT_NE(blank, std::string::npos) << "a keyword without values";
    std::string keyword = line.substr(0, blank);
    std::string values = line.substr(blank + 1);
    EXPECT_EQ(values, joined(words_of(values), ' ')) << "one blank between the words, none at the end";
    std::vector<std::string> words = words_of(values);
    for (const std::string& word : words) {
      EXPECT_LE(word.size(), 37u) << word;
      EXPECT_EQ(word.find(':'), std::string::npos) << word;
      for (char c : word) EXPECT_FALSE(c >= 'a' && c <= 'z') << word;
    }
    std::vector<std::string>* list = keyword == "FLAGS"    ? &flags
                                     : keyword == "IFLAGS" ? &iflags
                                     : keyword == "EFLAGS" ? &eflags
                                     : keyword == "USER"   ? &user
                                                           : nullptr;
    if (list) {
      list->insert(list->end(), words.begin(), words.end());
    } else if (keyword == "REDUNDANT" || keyword == "CONVERT") {
      EXPECT_LE(values.size(), 36u) << "a longer rule is cut";
      (keyword == "REDUNDANT" ? redundant : convert).push_back(joined(words, ','));
    } else {
      ADD_FAILURE() << "no keyword of the flag control file: " << keyword;
    }
  }
  EXPECT_LE(redundant.size(), 50u);
  EXPECT_LE(convert.size(), 50u);

  TempDir dir;
  FakePlatform platform;
  RunContext ctx{platform};
  ASSERT_EQ(read_flag_control_file(ctx, kExampleFile.string()), 0);
  EXPECT_EQ(ctx.settings.flags_list, joined(flags, ','));
  EXPECT_EQ(ctx.settings.iflags_list, joined(iflags, ','));
  EXPECT_EQ(ctx.settings.eflags_list, joined(eflags, ','));
  EXPECT_EQ(ctx.settings.user_list, joined(user, ','));
  EXPECT_EQ(ctx.settings.redundant_rules, redundant);
  EXPECT_EQ(ctx.settings.convert_rules, convert);
}

TEST(ExampleFlagControlFile, ListsEveryFlagOfTheStandard) {
  FakePlatform platform;
  RunContext ctx{platform};
  ASSERT_EQ(read_flag_control_file(ctx, kExampleFile.string()), 0);
  const Settings& s = ctx.settings;
  for (const std::string& flag : kRegularFlags) EXPECT_TRUE(flag_in_list(flag, s.flags_list)) << flag;
  for (const std::string& flag : kInternetFlags) EXPECT_TRUE(flag_in_list(flag, s.iflags_list)) << flag;
  for (const std::string& flag : kEmailFlags) EXPECT_TRUE(flag_in_list(flag, s.eflags_list)) << flag;
  for (const std::string& flag : kUserFlags) EXPECT_TRUE(flag_in_list(flag, s.user_list)) << flag;
  // The patterns take no more than they should.
  for (const char* flag : {"V90", "TY", "T1A", "#1", "#ABC", "42B", "IP", "BND"}) {
    EXPECT_FALSE(flag_in_list(flag, s.flags_list) || flag_in_list(flag, s.iflags_list) ||
                 flag_in_list(flag, s.eflags_list))
        << flag;
  }
}

// The real point segments of the shared data, when they are there.
std::vector<fs::path> real_segments() {
  for (fs::path directory : {fs::path(TORVEX_SOURCE_DIR) / "../shared/data/points",
                             fs::path("/work/shared/data/points")}) {
    if (!fs::is_directory(directory)) continue;
    std::vector<fs::path> segments;
    for (const auto& entry : fs::directory_iterator(directory)) {
      if (entry.is_regular_file()) segments.push_back(entry.path());
    }
    std::sort(segments.begin(), segments.end());
    if (!segments.empty()) return segments;
  }
  return {};
}

// The flags of every point line of a list, in the order of the lines.
std::vector<std::vector<std::string>> point_line_flags(const std::string& list) {
  std::vector<std::vector<std::string>> lines;
  std::istringstream in(list);
  for (std::string line; std::getline(in, line);) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.rfind(",", 0) != 0 && line.rfind("Point,", 0) != 0) continue;
    std::vector<std::string> fields;
    std::istringstream fields_in(line);
    for (std::string field; std::getline(fields_in, field, ',');) fields.push_back(field);
    lines.emplace_back(fields.size() > 7 ? fields.begin() + 7 : fields.end(), fields.end());
  }
  return lines;
}

// Runs TORVEX on a copy of the segment, with the extra items; returns the
// written list and the console.
std::string run_on_segment(const fs::path& segment, const std::vector<std::string>& extra, std::string& console) {
  TempDir dir;
  fs::copy_file(segment, dir.path() / "SEG.LST");
  fs::copy_file(kExampleFile, dir.path() / "flags.ctl");
  std::vector<std::string> args = {"i=SEG.LST", "-n", "-d", "-h", "-t", "-m", "p=OUT", "-f"};
  args.insert(args.end(), extra.begin(), extra.end());
  FakePlatform platform;
  int status = run_in(dir, platform, args);
  console = platform.console;
  EXPECT_EQ(status, 0) << segment << "\n" << console;
  for (const auto& entry : fs::directory_iterator(dir.path())) {
    if (entry.path().stem() == "OUT") return dir.read(entry.path().filename().string());
  }
  ADD_FAILURE() << "no list written for " << segment << "\n" << console;
  return "";
}

// Every flag of the standard that a segment's lines keep without a flag
// control file is kept with this one too (in the regular part when it was
// written among the user flags). An internet flag goes only where neither it,
// a carrier nor the system name gives it the address it needs, which the
// program checks once the flag is known as an internet flag.
TEST(ExampleFlagControlFile, RealSegmentsLoseNoFlagOfTheStandard) {
  std::vector<fs::path> segments = real_segments();
  if (segments.empty()) GTEST_SKIP() << "no real point segments in the shared data";
  for (const fs::path& segment : segments) {
    SCOPED_TRACE(segment.string());
    std::string plain_console;
    std::string checked_console;
    auto plain = point_line_flags(run_on_segment(segment, {}, plain_console));
    auto checked = point_line_flags(run_on_segment(segment, {"f=@flags.ctl", "-j=INA", "-e=IEM"}, checked_console));
    ASSERT_FALSE(plain.empty());
    ASSERT_EQ(plain.size(), checked.size()) << "the flag checks drop no line";
    int standard_flags = 0;
    for (size_t i = 0; i < plain.size(); ++i) {
      std::set<std::string> kept(checked[i].begin(), checked[i].end());
      for (const std::string& flag : plain[i]) {
        if (!is_standard_flag(flag)) continue;
        ++standard_flags;
        if (kept.count(flag)) continue;
        bool without_address =
            checked_console.find("No associated fqdn/ip-quad, flag removed: " + flag + "\n") != std::string::npos ||
            checked_console.find("No associated e-mail address, flag removed: " + flag + "\n") != std::string::npos;
        EXPECT_TRUE(without_address) << "point line " << i + 1 << " lost " << flag << "\n" << joined(plain[i], ',')
                                     << "\n" << joined(checked[i], ',');
      }
    }
    EXPECT_GT(standard_flags, 0);
  }
}

}  // namespace
}  // namespace torvex::testing
