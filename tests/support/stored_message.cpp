/*
 * Decodes one message from a string in a single forward pass: a size check, four fixed-width text
 * fields, thirteen words stored through a table of member pointers, then the body split at CRs
 * into kludges and text lines. The size check comes first because the helpers read the header
 * without checking bounds themselves.
 */
#include "support/stored_message.h"

namespace torvex::testing {
namespace {

std::string text_field(const std::string& bytes, size_t offset, size_t size) {
  std::string field = bytes.substr(offset, size);
  return field.substr(0, field.find('\0'));
}

uint16_t word_at(const std::string& bytes, size_t offset) {
  return static_cast<uint16_t>(static_cast<unsigned char>(bytes[offset]) |
                               static_cast<unsigned char>(bytes[offset + 1]) << 8);
}

}  // namespace

std::optional<StoredMessage> read_stored_message(const std::string& bytes) {
  if (bytes.size() < 190) return std::nullopt;
  StoredMessage m;
  m.from_name = text_field(bytes, 0, 36);
  m.to_name = text_field(bytes, 36, 36);
  m.subject = text_field(bytes, 72, 72);
  m.date_time = text_field(bytes, 144, 20);
  // The table's order is the layout: thirteen words from offset 164 end at 190, where the body
  // begins.
  uint16_t* words[] = {&m.times_read, &m.dest_node, &m.orig_node,  &m.cost,       &m.orig_net,
                       &m.dest_net,   &m.dest_zone, &m.orig_zone,  &m.dest_point, &m.orig_point,
                       &m.reply_to,   &m.attribute, &m.next_reply};
  size_t offset = 164;
  for (uint16_t* word : words) {
    *word = word_at(bytes, offset);
    offset += 2;
  }
  std::string body = bytes.substr(190);
  // Taken before the NUL is popped; a first NUL found earlier than the last byte gives false.
  m.closed_by_nul = !body.empty() && body.back() == '\0' && body.find('\0') == body.size() - 1;
  if (!body.empty() && body.back() == '\0') body.pop_back();
  size_t start = 0;
  while (start < body.size()) {
    size_t end = body.find('\r', start);
    if (end == std::string::npos) end = body.size();
    std::string line = body.substr(start, end - start);
    if (!line.empty() && line[0] == '\x01') {
      size_t blank = line.find(' ');
      // For "\x01INTL 2:5/1" the blank is at 5, so four characters from 1 give "INTL".
      std::string name = line.substr(1, blank == std::string::npos ? std::string::npos : blank - 1);
      if (!name.empty() && name.back() == ':') name.pop_back();
      m.kludges[name] = blank == std::string::npos ? "" : line.substr(blank + 1);
    } else {
      m.lines.push_back(line);
    }
    start = end + 1;
  }
  return m;
}

}  // namespace torvex::testing
