/*
 * Tells a segment's format from the shape of its first lines. detect_segment_format puts each
 * examined line through the four tests in a fixed order, and the first that fits decides. Reading
 * moves the file on, so scan_segment rewinds it before the real scan.
 */
#include "scan/segment_format.h"

#include <string>

#include "base/ascii_text.h"
#include "base/cut_line_reader.h"

namespace torvex {
namespace {

// True when the character after the keyword is a digit.
bool keyword_then_digit(std::string_view line, std::string_view keyword) {
  return starts_with_ignoring_case(line, keyword) && line.size() > keyword.size() && is_digit(line[keyword.size()]);
}

}  // namespace

bool fits_boss_format(std::string_view line) { return keyword_then_digit(line, "BOSS,"); }

bool fits_point_format(std::string_view line) {
  return keyword_then_digit(line, "HOST,") || keyword_then_digit(line, "ZONE,") ||
         keyword_then_digit(line, "REGION,");
}

bool fits_fidouser_list(std::string_view line) {
  size_t pos = 0;
  if (line.empty() || !is_letter(line[0])) return false;
  while (pos < line.size() && (is_letter(line[pos]) || is_digit(line[pos]) || line[pos] == ' ')) ++pos;
  if (pos >= line.size() || line[pos] != ',') return false;
  ++pos;
  // One character is taken after the comma, so "Doe,  John 2:5" with two blanks fails: the blanks
  // are then passed over and a digit is expected where "J" stands.
  if (pos >= line.size() || !(line[pos] == ' ' || is_letter(line[pos]))) return false;
  ++pos;
  while (pos < line.size() && (is_letter(line[pos]) || is_digit(line[pos]))) ++pos;
  if (pos >= line.size() || line[pos] != ' ') return false;
  while (pos < line.size() && line[pos] == ' ') ++pos;
  return pos < line.size() && is_digit(line[pos]);
}

bool fits_reversed_fidouser_list(std::string_view line) {
  if (line.empty() || is_letter(line[0])) return false;
  size_t digits = 0;
  while (digits < line.size() && is_digit(line[digits])) ++digits;
  // This turns away "100,John Doe", and also a line that begins with a comma, where digits is 0.
  if (digits < line.size() && line[digits] == ',') return false;
  size_t pos = 0;
  while (pos < line.size() && is_printable(line[pos])) ++pos;
  if (pos >= line.size() || line[pos] != ' ') return false;
  while (pos < line.size() && line[pos] == ' ') ++pos;
  return pos < line.size() && is_letter(line[pos]);
}

int16_t detect_segment_format(TextFile& file) {
  std::string line;
  int examined = 0;
  while (examined < kLinesExamined && read_cut_line(line, kScanLineSize, file)) {
    // Skipped lines do not use up the limit, so a long comment header cannot hide the format.
    if (line.empty() || line[0] == ';') continue;
    if (line[0] == kCtrlZ) break;
    ++examined;
    if (fits_boss_format(line)) return kFormatBoss;
    if (fits_point_format(line)) return kFormatPoint;
    if (fits_fidouser_list(line)) return kFormatFidoUser;
    if (fits_reversed_fidouser_list(line)) return kFormatReversedFidoUser;
  }
  // scan_segment treats an unknown format as the boss format.
  return kFormatUnknown;
}

}  // namespace torvex
