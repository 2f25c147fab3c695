// A reader of "*.msg" stored netmail messages for the tests, written from
// the byte layout alone: 190 header bytes (three NUL-padded names, the
// date, then 16-bit little-endian words), kludge lines starting with 0x01,
// text lines ended by CR, a closing NUL.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace torvex::testing {

struct StoredMessage {
  std::string from_name, to_name, subject, date_time;
  uint16_t times_read = 0, dest_node = 0, orig_node = 0, cost = 0, orig_net = 0, dest_net = 0;
  uint16_t dest_zone = 0, orig_zone = 0, dest_point = 0, orig_point = 0, reply_to = 0, attribute = 0;
  uint16_t next_reply = 0;
  std::map<std::string, std::string> kludges;  // "INTL" -> "2:512/100 2:280/100"
  std::vector<std::string> lines;              // text lines without their CR
  bool closed_by_nul = false;                  // the body ends with exactly one NUL
};

// Parses the bytes of one message; nullopt when they are shorter than the header.
std::optional<StoredMessage> read_stored_message(const std::string& bytes);

}  // namespace torvex::testing
