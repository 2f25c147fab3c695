// Test oracles for the difference file: a plain nodediff applier, a
// straightforward slot-by-slot version of the command generator to compare
// the real one with, and a maker of lists with a valid header checksum.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace torvex::testing {

// The bytes of a list on disk: the header line with the checksum of the
// rest, each line ended by CR LF, then the end-of-file mark.
std::string make_list_bytes(const std::string& header, const std::vector<std::string>& body);

// The lines of a text, each with its line feed (a last one without).
std::vector<std::string> split_lines(std::string_view text);

struct ApplyResult {
  bool ok = false;
  std::string text;   // the rebuilt list as text (line feeds only)
  std::string error;  // why the difference file was refused
};

// Applies a difference file (its bytes on disk) to an old list (as read in
// text mode), as a nodediff applier does: the first line must equal the old
// list's first line; every line ends in CR LF; then copy, delete and add
// commands, none with a count of 0 or reaching past its file.
ApplyResult apply_nodediff(std::string_view old_text, std::string_view diff_bytes);

// True when the number at the end of the first line is the CRC-16 of the
// rest of the text as it lies on disk (CR LF line ends).
bool header_checksum_matches(std::string_view list_text);

struct ReferenceDiff {
  std::string text;     // the difference file as text (line feeds only)
  int fatal_code = 0;   // 98 when it could not be completed; text is then what was written
};

// The difference file for two lists (as read in text mode) with a window of
// the given number of slots, by scanning the slots one by one.
ReferenceDiff reference_difference(std::string_view old_text, std::string_view new_text, uint32_t window);

}  // namespace torvex::testing
