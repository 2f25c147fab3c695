/*
 * Gives the tests an independent check on the difference file. make_list_bytes builds the input
 * lists, reference_difference predicts the commands for them, and apply_nodediff replays commands
 * on the old list to show that the new one comes out. The generator works on text with plain line
 * feeds, while the applier takes the difference file's raw bytes, since it also checks their line
 * ends. Both treat the header line as part of the command stream: D1 drops the old one and A1
 * brings the new one.
 */
#include "diff/diff_oracle.h"

#include <cstdlib>

#include "support/list_bytes.h"

namespace torvex::testing {
namespace {

constexpr size_t kPiece = 1023;  // the most characters the generator reads as one line

// Such lines can recur all over a list, so a match between two of them does not show that the
// lists are back in step.
bool is_bare(const std::string& text) { return text == ";\n" || text == ";S\n"; }

// The lines as the generator reads them: long lines come in pieces.
std::vector<std::string> split_pieces(std::string_view text) {
  std::vector<std::string> pieces;
  for (const std::string& line : split_lines(text)) {
    // The line feed counts too: 1023 characters and a line feed give one full piece and a second
    // piece holding just the line feed.
    for (size_t at = 0; at < line.size(); at += kPiece) pieces.push_back(line.substr(at, kPiece));
  }
  return pieces;
}

// A list read line by line, with positions to go back to.
class ListReader {
 public:
  explicit ListReader(std::vector<std::string> lines) : lines_(std::move(lines)) {}
  size_t position() const { return next_; }
  void put_back(size_t position) { next_ = position; }
  // The next line into slot, or "\n" and false at the end.
  bool read(std::string& slot) {
    if (next_ >= lines_.size()) {
      // This filler equals an empty line, and the fillers of two ended lists equal each other, so
      // callers need the return value to know the end.
      slot = "\n";
      return false;
    }
    slot = lines_[next_++];
    return true;
  }

 private:
  std::vector<std::string> lines_;
  size_t next_ = 0;
};

// The list checksum of text: a carriage return before every line feed.
uint16_t checksum_of(std::string_view text) { return bitwise_crc(to_crlf(text)); }

}  // namespace

std::vector<std::string> split_lines(std::string_view text) {
  std::vector<std::string> lines;
  size_t start = 0;
  while (start < text.size()) {
    size_t end = text.find('\n', start);
    end = end == std::string_view::npos ? text.size() : end + 1;
    lines.emplace_back(text.substr(start, end - start));
    start = end;
  }
  return lines;
}

std::string make_list_bytes(const std::string& header, const std::vector<std::string>& body) {
  std::string rest;
  for (const std::string& line : body) rest += line + "\n";
  char number[8];
  // Five digits with leading zeros hold any 16-bit checksum, and header_checksum_matches relies on
  // that fixed width. The end-of-file mark added last is not part of the sum.
  std::snprintf(number, sizeof number, "%05u", checksum_of(rest));
  std::string text = header + number + "\n" + rest;
  std::string bytes;
  for (char c : text) {
    if (c == '\n') bytes += '\r';
    bytes += c;
  }
  return bytes + '\x1a';
}

bool header_checksum_matches(std::string_view list_text) {
  size_t end = list_text.find('\n');
  if (end == std::string_view::npos || end < 5) return false;
  std::string number(list_text.substr(end - 5, 5));
  // Checked first because atoi would take a number with stray characters after it, or give 0 for
  // none.
  for (char c : number) {
    if (c < '0' || c > '9') return false;
  }
  return std::atoi(number.c_str()) == checksum_of(list_text.substr(end + 1));
}

ApplyResult apply_nodediff(std::string_view old_text, std::string_view diff_bytes) {
  ApplyResult result;
  std::string diff_text;
  for (size_t i = 0; i < diff_bytes.size(); ++i) {
    char c = diff_bytes[i];
    // Only a carriage return right before a line feed is dropped; a lone one stays in the text and
    // makes a later comparison fail.
    if (c == '\r' && i + 1 < diff_bytes.size() && diff_bytes[i + 1] == '\n') continue;
    if (c == '\n' && (i == 0 || diff_bytes[i - 1] != '\r')) {
      result.error = "a line feed without carriage return at byte " + std::to_string(i);
      return result;
    }
    diff_text += c;
  }
  std::vector<std::string> old_lines = split_lines(old_text);
  std::vector<std::string> diff = split_lines(diff_text);
  if (diff.empty() || old_lines.empty() || diff[0] != old_lines[0]) {
    result.error = "the first line is not the old list's first line";
    return result;
  }
  // The old header is still to be consumed although it was compared above, because the leading D1
  // counts it.
  size_t old_at = 0;
  for (size_t d = 1; d < diff.size();) {
    const std::string& command = diff[d++];
    char* end = nullptr;
    long count = std::strtol(command.c_str() + 1, &end, 10);
    // The shortest command is a letter, a digit and a line feed. Requiring strtol to stop at the
    // line feed refuses trailing characters.
    if (command.size() < 3 || *end != '\n' || count <= 0) {
      result.error = "bad command at diff line " + std::to_string(d) + ": " + command;
      return result;
    }
    size_t n = static_cast<size_t>(count);
    switch (command[0]) {
      case 'A':
        if (d + n > diff.size()) {
          result.error = "added lines past the end of the diff";
          return result;
        }
        for (size_t k = 0; k < n; ++k) result.text += diff[d++];
        break;
      case 'C':
      case 'D':
        if (old_at + n > old_lines.size()) {
          result.error = std::string("command past the end of the old list: ") + command;
          return result;
        }
        if (command[0] == 'C') {
          for (size_t k = 0; k < n; ++k) result.text += old_lines[old_at + k];
        }
        old_at += n;
        break;
      default:
        result.error = "unknown command: " + command;
        return result;
    }
  }
  // Old lines that no command reached are simply left out, which is why the generator may stop
  // without deleting the old list's tail.
  result.ok = true;
  return result;
}

ReferenceDiff reference_difference(std::string_view old_text, std::string_view new_text, uint32_t window) {
  ListReader old_list(split_pieces(old_text));
  ListReader new_list(split_pieces(new_text));
  ReferenceDiff out;
  std::vector<std::string> old_slot(1), new_slot(1);
  std::vector<size_t> old_pos(1), new_pos(1);
  // Slots grow as the scan reaches them, as a window may be far larger than the lists.
  auto make_slot = [&](uint32_t k) {
    if (old_slot.size() <= k) {
      old_slot.resize(k + 1);
      new_slot.resize(k + 1);
      old_pos.resize(k + 1);
      new_pos.resize(k + 1);
    }
  };
  auto command = [&](char letter, uint32_t count) { out.text += letter + std::to_string(count) + "\n"; };
  auto add_new_slots = [&](uint32_t count) {
    command('A', count);
    for (uint32_t k = 0; k < count; ++k) out.text += new_slot[k];
  };

  std::string first;
  old_list.read(first);
  out.text += first + "D1\nA1\n";
  new_list.read(first);
  out.text += first;

  for (;;) {
    uint32_t n = 0;
    bool old_line = false;
    bool new_line = false;
    do {
      old_pos[0] = old_list.position();
      new_pos[0] = new_list.position();
      old_line = old_list.read(old_slot[0]);
      new_line = new_list.read(new_slot[0]);
      ++n;
    } while (old_line && new_line && old_slot[0] == new_slot[0]);
    // The last pair read differs or lies past an end, so it is not counted. It stays in slot 0 as
    // the start of the block to resolve.
    if (n > 1) command('C', n - 1);
    if (!new_line) return out;
    if (!old_line) {
      uint32_t k = 1;
      for (;;) {
        make_slot(k);
        if (!new_list.read(new_slot[k])) break;
        ++k;
        // Slot 0 already holds one new line, so k is the number of lines held. With a window of
        // 20, 18 appended lines pass and the 19th is fatal.
        if (k >= window - 1) {
          out.fatal_code = 98;
          return out;
        }
      }
      add_new_slots(k);
      return out;
    }

    n = 1;
    uint32_t delete_count = 1;
    uint32_t add_count = 1;
    bool new_ended = false;
    bool old_end_mark = false;
    bool a = true;
    bool b = true;
    while (n < window && !new_ended) {
      make_slot(n);
      old_pos[n] = old_list.position();
      new_pos[n] = new_list.position();
      old_end_mark = !old_list.read(old_slot[n]);
      // Past the old list's end there are no more lines to delete, so this offsets the increment
      // below. Old x, y against new p, q gives D1 and A2; y needs no command, as the list ends
      // there.
      if (old_end_mark && delete_count > 1) --delete_count;
      if (!new_list.read(new_slot[n])) new_ended = true;
      bool old_bare = is_bare(old_slot[n]);
      bool new_bare = is_bare(new_slot[n]);
      // Looks for an anchor: the newest old line among the new slots, or the newest new line among
      // the old ones. Starting at s = n prefers a match at equal depth, which settles both sides
      // at once.
      for (int64_t s = n; s >= 0; --s) {
        a = old_slot[n] != new_slot[static_cast<size_t>(s)] || old_bare;
        b = old_slot[static_cast<size_t>(s)] != new_slot[n] || new_bare;
        if (!a || !b) break;
      }
      if (!(a && b)) break;
      ++n;
      ++delete_count;
      ++add_count;
    }
    if (n >= window) {
      out.fatal_code = 98;
      return out;
    }
    if (a && b) {  // the new list ended with no anchor
      // The last increment of n went past the slot holding the end filler, so the real new lines
      // are slots 0 to n - 2.
      add_new_slots(n - 1);
      return out;
    }
    if (!a && !b) {
      // Moves the anchor back over a shared lone ";" so that it is copied. Old x, ;, c against new
      // y, ;, c match at n = 2 and give D1 and A1, and copying resumes at the ";". At the old
      // list's end the delete count was already lowered.
      if (n > 1 && old_slot[n - 1] == ";\n" && new_slot[n - 1] == ";\n") {
        --n;
        if (!old_end_mark) --delete_count;
        --add_count;
      }
      command('D', delete_count);
      add_new_slots(add_count);
      old_list.put_back(old_pos[n]);
      new_list.put_back(new_pos[n]);
    } else if (!a) {
      command('D', n);
      old_list.put_back(old_pos[n]);
      // Only the old side moves on, even when the match was at s > 0. Old x, y, c against new p, c
      // gives D2 here, and the next round finds c again and adds p.
      new_list.put_back(new_pos[0]);
    } else {
      add_new_slots(n);
      old_list.put_back(old_pos[0]);
      new_list.put_back(new_pos[n]);
    }
  }
}

}  // namespace torvex::testing
