#include "files/netmail_message.h"

#include <algorithm>

#include "base/ascii_text.h"
#include "base/calendar.h"
#include "base/control_characters.h"
#include "base/format_text.h"
#include "base/number_reader.h"
#include "base/path_parts.h"
#include "files/pending_file.h"

namespace torvex {
namespace {

constexpr size_t kUserNameField = 36;
constexpr size_t kSubjectField = 72;
constexpr size_t kDateField = 20;
// Numbers tried after the highest one when another writer takes them first.
constexpr int kCreateAttempts = 100;
constexpr char kKludge = 1;
constexpr uint32_t kFirstMessageNumber = 2;

// A text cut to leave room for its NUL, padded with NULs to the field size.
void put_field(std::string& out, const std::string& text, size_t size) {
  std::string field = shown_text(std::string_view(text).substr(0, size - 1));
  field.resize(size, '\0');
  out += field;
}

void put_word(std::string& out, uint16_t value) {
  // Low byte first, whatever the machine's own order: the attributes 0x0181 are stored as 81 01.
  out += static_cast<char>(value & 0xFF);
  out += static_cast<char>(value >> 8);
}

std::string address_text(const PointAddress& a) {
  std::string text = format_text("%u:%u/%u", a.zone, a.net, a.node);
  if (a.point != 0) text += format_text(".%u", a.point);
  return text;
}

// The number of a name "N.msg" (any letter case), or nullopt.
std::optional<uint32_t> message_number(const std::string& name) {
  size_t dot = name.find('.');
  // A dot at position 9 at the latest allows nine digits, and 999999999 still fits into 32 bits.
  if (dot == 0 || dot == std::string::npos || dot > 9 || !equals_ignoring_case(name.substr(dot), ".msg")) {
    return std::nullopt;
  }
  size_t pos = 0;
  uint32_t number = read_digits<uint32_t>(name, pos);
  // The digits must reach the dot: "12a.msg" stops at 2 with its dot at 3 and is not counted.
  if (pos != dot) return std::nullopt;
  return number;
}

}  // namespace

std::string stored_message_date(const LocalTime& time) {
  return format_text("%02d %s %02d  %02d:%02d:%02d", time.day, month_name(time.month), time.year % 100, time.hour,
                     time.minute, time.second);
}

std::vector<std::string> wrap_lines(const std::vector<std::string>& lines, size_t width) {
  std::vector<std::string> wrapped;
  for (const std::string& line : lines) {
    std::string_view rest = line;
    while (rest.size() > width) {
      // One character beyond the width is searched, so a blank right after a full line counts: at
      // width 5, "abcde fgh" gives "abcde" and "fgh".
      size_t cut = rest.substr(0, width + 1).rfind(' ');
      // Cutting at a blank in position 0 would only produce an empty line.
      if (cut == std::string_view::npos || cut == 0) {
        wrapped.emplace_back(rest.substr(0, width));
        rest.remove_prefix(width);
      } else {
        wrapped.emplace_back(rest.substr(0, cut));
        rest.remove_prefix(cut + 1);
      }
    }
    // An empty input line skips the loop and is kept here as an empty line.
    wrapped.emplace_back(rest);
  }
  return wrapped;
}

std::string stored_message_bytes(const NetmailMessage& message) {
  std::string out;
  put_field(out, message.from_name, kUserNameField);
  put_field(out, message.to_name, kUserNameField);
  put_field(out, message.subject, kSubjectField);
  put_field(out, stored_message_date(message.written), kDateField);
  put_word(out, 0);  // times read
  put_word(out, message.to.node);
  put_word(out, message.from.node);
  put_word(out, 0);  // cost
  put_word(out, message.from.net);
  put_word(out, message.to.net);
  put_word(out, message.to.zone);
  put_word(out, message.from.zone);
  put_word(out, message.to.point);
  put_word(out, message.from.point);
  put_word(out, 0);  // reply to
  put_word(out, kAttributePrivate | kAttributeKillSent | kAttributeLocal);
  put_word(out, 0);  // next reply

  const PointAddress& to = message.to;
  const PointAddress& from = message.from;
  out += format_text("%cINTL %u:%u/%u %u:%u/%u\r", kKludge, to.zone, to.net, to.node, from.zone, from.net, from.node);
  if (from.point != 0) out += format_text("%cFMPT %u\r", kKludge, from.point);
  if (to.point != 0) out += format_text("%cTOPT %u\r", kKludge, to.point);
  out += format_text("%cMSGID: %s %08x\r", kKludge, address_text(from).c_str(), message.serial);
  // No text line can start a kludge line or hold another control character.
  for (const std::string& line : wrap_lines(message.lines, kNetmailLineWidth)) {
    append_shown_text(line, out);
    out += '\r';
  }
  out += '\0';
  return out;
}

uint32_t next_message_number(Platform& platform, const std::string& directory) {
  std::vector<DirectoryEntry> entries;
  // Stays 0 when the directory cannot be listed or holds no numbered message, which gives 2.
  uint32_t highest = 0;
  if (platform.list_directory(directory, &entries)) {
    for (const DirectoryEntry& entry : entries) {
      if (std::optional<uint32_t> number = message_number(entry.name)) highest = std::max(highest, *number);
    }
  }
  // 1.msg is left free: tossers keep their highwater mark there.
  return std::max<uint32_t>(highest + 1, kFirstMessageNumber);
}

std::optional<std::string> write_netmail(Platform& platform, const std::string& directory, NetmailMessage message) {
  // Written under a name no tosser takes for a message, then given its
  // number by a rename that never replaces a file.
  PendingFile pending(platform, "",
                      path_in_directory(directory, format_text("TORVEX%ld.$MS", platform.process_id())));
  uint32_t number = next_message_number(platform, directory);
  for (int attempt = 0; attempt < kCreateAttempts; ++attempt, ++number) {
    std::string path = path_in_directory(directory, format_text("%u.msg", number));
    if (platform.is_regular_file(path)) continue;  // taken meanwhile: try the next number
    std::unique_ptr<TextFile> file = pending.open(OpenMode::write);
    if (!file) return std::nullopt;
    // Seconds of the clock in the high bits and the file's number in the
    // low ones: messages of one run differ by their numbers, runs by time.
    message.serial = static_cast<uint32_t>(platform.now()) << 8 | (number & 0xFF);
    file->write_raw(stored_message_bytes(message));
    if (!finish_file(*file)) return std::nullopt;
    bool taken = false;
    if (pending.publish_as_new(path, &taken)) return path;
    if (!taken) return std::nullopt;
  }
  return std::nullopt;
}

}  // namespace torvex
