// Netmail in the stored-message form of a "*.msg" netmail area: a header of
// 190 bytes, then the kludge lines and the text with CR line ends, then a
// closing NUL; control characters of the texts show as "?". Files are
// numbered N.msg; a new one takes the number after the highest present (2 in
// an empty area, where 1.msg is the highwater mark of many tossers) and
// never replaces a file.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "base/settings.h"
#include "platform/platform.h"

namespace torvex {

constexpr size_t kStoredHeaderSize = 190;
// Text lines longer than this are wrapped for readers that do not wrap.
constexpr size_t kNetmailLineWidth = 79;

// Message attribute bits.
constexpr uint16_t kAttributePrivate = 0x0001;
constexpr uint16_t kAttributeKillSent = 0x0080;
constexpr uint16_t kAttributeLocal = 0x0100;

struct NetmailMessage {
  std::string from_name;
  std::string to_name;
  std::string subject;
  PointAddress from;
  PointAddress to;
  LocalTime written;   // the header's date and time
  uint32_t serial = 0;  // the MSGID serial number
  std::vector<std::string> lines;  // text lines without line ends
};

// "DD Mon YY  HH:MM:SS".
std::string stored_message_date(const LocalTime& time);

// Lines cut at the last blank within the width, or at the width when a
// line has no blank there.
std::vector<std::string> wrap_lines(const std::vector<std::string>& lines, size_t width);

// The whole file: header, INTL, FMPT and TOPT for points, MSGID, the text
// wrapped, the closing NUL.
std::string stored_message_bytes(const NetmailMessage& message);

// The number after the highest "N.msg" of the directory, and at least 2.
uint32_t next_message_number(Platform& platform, const std::string& directory);

// Writes the message as the next free N.msg of the directory; its serial is
// made from the clock and the number, so every message gets its own. The
// path written, or nullopt when no file could be created.
std::optional<std::string> write_netmail(Platform& platform, const std::string& directory, NetmailMessage message);

}  // namespace torvex
