#include "config/flag_control_file.h"

#include <array>
#include <string_view>

#include "files/name_case.h"
#include "platform/text_input.h"
#include "report/log.h"
#include "report/report.h"
#include "base/ascii_text.h"
#include "report/run_services.h"
#include "base/cut_line_reader.h"

namespace torvex {
namespace {

constexpr size_t kLineBufferSize = 79;  // 77 characters of a line are kept
constexpr size_t kWordWidth = 37;       // a longer word is dropped

// Where the words of a list keyword go, and the size of that list's buffer
// (its width and the terminator): a word is taken while the list's length,
// the word's and 2 stay below it.
struct ListKeyword {
  std::string_view keyword;
  std::string Settings::*list;
  size_t buffer_size;
};

constexpr std::array<ListKeyword, 4> kListKeywords = {{
    {"FLAGS", &Settings::flags_list, kFlagsListWidth + 1},
    {"IFLAGS", &Settings::iflags_list, kFlagListWidth + 1},
    {"EFLAGS", &Settings::eflags_list, kFlagListWidth + 1},
    {"USER", &Settings::user_list, kFlagListWidth + 1},
}};

struct RuleKeyword {
  std::string_view keyword;
  std::vector<std::string> Settings::*rules;
};

constexpr std::array<RuleKeyword, 2> kRuleKeywords = {{
    {"REDUNDANT", &Settings::redundant_rules},
    {"CONVERT", &Settings::convert_rules},
}};

bool word_is_taken(std::string_view word) {
  for (char c : word) {
    if (c == ':' || (c >= 'a' && c <= 'z')) return false;
  }
  return word.size() <= kWordWidth;
}

// Appends the blank-separated words of values to the list. One blank ends a
// word, so two blanks in a row give an empty word.
void add_words(std::string& list, size_t buffer_size, std::string_view values) {
  size_t pos = 0;
  while (pos < values.size()) {
    size_t blank = values.find(' ', pos);
    size_t end = blank == std::string_view::npos ? values.size() : blank;
    std::string_view word = values.substr(pos, end - pos);
    pos = blank == std::string_view::npos ? values.size() : blank + 1;
    if (!word_is_taken(word) || list.size() + word.size() + 2 >= buffer_size) continue;
    if (!list.empty()) list += ',';
    list += word;
  }
}

void add_rule(std::vector<std::string>& rules, std::string_view values) {
  if (rules.size() >= kMaxRules) return;
  std::string& rule = rules.emplace_back(values.substr(0, kRuleWidth));
  for (char& c : rule) {
    if (c == ' ') c = ',';
  }
}

void apply_line(Settings& settings, std::string_view line) {
  if (line.empty() || line[0] == ';') return;
  size_t blank = line.find(' ');
  // Without the one blank after it the keyword carries no values.
  if (blank == std::string_view::npos) return;
  std::string_view keyword = line.substr(0, blank);
  std::string_view values = line.substr(blank + 1);
  for (const ListKeyword& entry : kListKeywords) {
    if (equals_ignoring_case(keyword, entry.keyword)) {
      add_words(settings.*entry.list, entry.buffer_size, values);
      return;
    }
  }
  for (const RuleKeyword& entry : kRuleKeywords) {
    if (equals_ignoring_case(keyword, entry.keyword)) {
      add_rule(settings.*entry.rules, values);
      return;
    }
  }
}

}  // namespace

int read_flag_control_file(RunServices& ctx, const std::string& name) {
  ctx.settings.user_list.clear();
  std::unique_ptr<TextFile> file =
      open_text_input(ctx.platform, find_name_ignoring_case(ctx.platform, name));
  if (!file) report_fatal(ctx, {.code = Problem::file_unopened, .detail = name});
  log_message(ctx, format_text("Reading flag control file %s\n", name.c_str()), kLevelInfo);
  std::string line;
  while (read_cut_line(line, kLineBufferSize, *file)) apply_line(ctx.settings, line);
  file->close();
  return 0;
}

}  // namespace torvex
