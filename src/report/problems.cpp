#include "report/problems.h"

#include <array>

#include "config/settings.h"
#include "report/log.h"

namespace torvex {
namespace {

// Texts of the codes made of several pieces hold their first piece here.
constexpr ProblemInfo kProblems[] = {
    {0, "Warning: default ZONE ("},
    {3, "Warning: Suspect character"},
    {4, "Error opening logfile."},
    {5, "Error: comma required."},
    {7, "Error scannning number."},
    {8, "0 is not a legal pointnumber."},
    {9, "Header/trailer file not found: "},
    {10, "Can't open output file: "},
    {11, "Can't delete old .BAK file: "},
    {13, "Can't rename old file to .BAK: "},
    {14, "Error reading nodelist segment: "},
    {15, "Error opening input point list: "},
    {16, "No input segment list provided."},
    {18, "Can't find pointlist input segment: "},
    {19, "Error changing/retrieving directory: "},
    {21, "Warning: Boss without points : "},
    {22, "Error opening file: "},
    {23, "Warning: "},
    {24, "Unknown/unvalid option : "},
    {25, "Unknown environment variable : "},
    {27, "Warning: Nodenumber rejected : "},
    {28, "Line rejected, keyword unvalid: "},
    {29, "Faulty BOSS line, "},
    {30, "Boss in exclude list, all his ponts skipped : "},
    {31, "Error in phone nr; forced Unpublished: "},
    {32, "Phonenr excluded; forced to Unpublished: "},
    {33, "Error in speed field; forced to "},
    {35, "Phonenr same as boss; forced to Unpublished: "},
    {36, "Warning: Leading space(s) removed: "},
    {37, "Warning: Sysop name is one word only: "},
    {38, "Sysop name is one word only: "},
    {39, "Empty field replaced by '_'"},
    {40, "Duplicate flag removed: "},
    {41, "Redundant flag "},
    {42, "Illegal flag removed: "},
    {43, "Illegal user flag removed: "},
    {44, "Flag moved to regular flag field: "},
    {45, "Erroneus flag "},
    {46, "Invalid keyword removed: "},
    {47, "No associated fqdn/ip-quad, flag removed: "},
    {48, "No associated e-mail address, flag removed: "},
    {49, "Missing/invalid fqdn/ip-quad, flag removed: "},
    {50, "Missing/invalid e-mail address, flag removed: "},
    {51, "Orphaned IP carrier flag removed: "},
    {52, "Orphaned e-mail carrier flag removed: "},
    {60, "Verification failed: "},
    {61, "Another run is working in: "},
    {62, "Text after boss address removed: "},
    {63, "Duplicate point number: "},
    {64, "Can't rename new copy to: "},
    {95, "Too many bosses.."},
    {96, "Error %d"},
    {97, "User abort or timeout."},
    {98, "Files too different, can't complete diff file."},
    {99, "Not enough memory."},
    {20, ""},  // never raised; inside the range that pauses and skips
};

}  // namespace

const ProblemInfo* find_problem(int code) {
  for (const ProblemInfo& info : kProblems) {
    if (info.code == code) return &info;
  }
  return nullptr;
}

std::string problem_text(const Settings& settings, int code, std::optional<std::string_view> name,
                         std::optional<std::string_view> detail, int number) {
  const ProblemInfo* info = find_problem(code);
  std::string text = info ? info->text : "";
  std::string flag_name(name.value_or(""));
  switch (code) {
    case 0:
      text += format_text("%d", settings.default_zone) + ") used.";
      break;
    case 23:
      if (detail && detail->empty()) text += "Empty ";
      text += "Name rejected : ";
      break;
    case 29:
      text += settings.query_mode ? "no boss, no points." : "all his points skipped.";
      break;
    case 41:
      text += flag_name + " removed due to ";
      break;
    case 45:
      text += flag_name + " replaced by ";
      break;
    case 96:
      text = format_text("Error %d", number) + " calling PcMerge.";
      break;
    default:
      break;
  }
  return text;
}

bool problem_skips_line(const Settings& settings, int code) {
  if (code == 3) return settings.suspect_character_mode < 0;
  if (code == 38 || code == 63) return true;
  return code >= 4 && code <= 25 && code != 9;
}

}  // namespace torvex
