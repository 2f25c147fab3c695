// DOS text mode, the one place it lives: writing turns each line feed into
// carriage return and line feed, reading drops the carriage return of a
// CR LF pair and stops at a Ctrl-Z. Positions are byte offsets on disk.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "platform/platform.h"

namespace torvex {

constexpr char kCtrlZ = 26;

// A set of characters: entry c is true for the characters in the set.
struct CharacterSet {
  std::array<bool, 256> members{};
  // True when every member is a control character (below a blank): a run of
  // printable characters can then be passed over eight at a time.
  bool controls_only = true;

  constexpr bool operator[](unsigned char c) const { return members[c]; }
};

// The set of the characters of text.
constexpr CharacterSet character_set(std::string_view text) {
  CharacterSet set{};
  for (char c : text) {
    set.members[static_cast<unsigned char>(c)] = true;
    if (static_cast<unsigned char>(c) >= 0x20) set.controls_only = false;
  }
  return set;
}

// What read_run answers besides a character: max characters were taken.
constexpr int kRunFull = -2;

// Takes the bytes a TextFile writes, as they stand in the file: each block
// it hands to the file, just before it goes, with the file offset of its
// first byte.
class WriteWatcher {
 public:
  virtual void take(int64_t offset, std::string_view bytes) = 0;

 protected:
  ~WriteWatcher() = default;
};

class TextFile {
 public:
  // The blocks read and written at once: large enough that the system calls
  // and their page-cache work come in few pieces, small enough to stay in
  // the processor's second-level cache.
  static constexpr size_t kBlockSize = 256 * 1024;

  // Opens a file in text mode; nullptr when it cannot be opened.
  static std::unique_ptr<TextFile> open(Platform& platform, const std::string& path, OpenMode mode);

  explicit TextFile(std::unique_ptr<RawFile> raw);
  ~TextFile();
  TextFile(const TextFile&) = delete;
  TextFile& operator=(const TextFile&) = delete;

  // Next character (0..255), or -1 at end of file or at a Ctrl-Z.
  int get();
  // From now on, reading from the start of the file passes over these bytes
  // when the file begins with them (see open_text_input).
  void pass_over_leading(std::string_view bytes) { leading_ = bytes; }

  // Reads the characters get() would give, in blocks: appends them to out
  // (or passes over them when out is null) until a character of stops, which
  // is read and returned but not appended; -1 at the end of the text; or
  // kRunFull once max characters were appended, the next one left unread.
  int read_run(std::string* out, size_t max, const CharacterSet& stops);

  // The common line read without a look at each character: when the next
  // line lies whole in the block held, is shorter than most characters and
  // holds no control character before its line end (a line feed, or a
  // carriage return and a line feed), it is passed over with its line end and
  // a view of its text in the block is returned, good until the next call on
  // the file. Otherwise nothing is read and nullopt is returned.
  std::optional<std::string_view> take_plain_line(size_t most);

  // Passes over the lines, at most most of them, that a and b both hold
  // next with the same bytes, and returns how many. A line counts only when
  // reading it with read_run(&text, piece, {line feed}) would take all of it
  // up to its line feed in one read, so each line passed is exactly one such
  // read in either file; the pass stops before a line that differs, holds a
  // Ctrl-Z, is too long for one read or reaches past the block held (those
  // are left to read_run). Whole blocks of equal lines are compared at once.
  static size_t pass_equal_lines(TextFile& a, TextFile& b, size_t piece, size_t most);

  // Writes text, each line feed as CR LF. False once any write has failed.
  bool write(std::string_view text);
  // Writes bytes unchanged (the end-of-file mark).
  bool write_raw(std::string_view bytes);

  // From now on watcher takes every block written out (nullptr: none). It
  // must outlive the file or be taken away first.
  void watch_writes(WriteWatcher* watcher) { watcher_ = watcher; }
  // The bytes written but still held in the write block, and the file
  // offset of the first of them.
  std::string_view held_bytes() const { return {write_buffer_.get(), write_size_}; }
  int64_t held_offset() const { return write_base_; }

  // Byte offset of the next character read or written; -1 on failure.
  int64_t tell();
  // Moves to a byte offset; false on failure.
  bool seek(int64_t offset);
  // Cuts the file at a byte offset (written data is flushed first).
  bool truncate(int64_t length);

  // Writes everything out and through to the disk; false when any write or
  // the sync failed.
  bool sync();
  // Flushes and closes; false when any write or the close failed.
  bool close();
  // True when a write has failed so far.
  bool failed() const { return failed_; }

 private:
  bool flush();
  bool fill();
  // Makes the read buffer hold the next byte; false at the end of the text
  // or while writing.
  bool ready_to_read();
  // At the start of the file, puts the read position after the leading bytes
  // when the block held begins with them.
  void skip_leading_at_start();
  // Leaves the read buffer for writing: the raw file is put back where the
  // reading stands when a seek inside the buffer left it elsewhere.
  void start_writing();

  std::unique_ptr<RawFile> raw_;
  // The platform whose stop signals end the run at the next line read or
  // written; none for a file made from a raw file alone.
  Platform* stops_ = nullptr;
  std::unique_ptr<char[]> read_buffer_;  // one block, allocated at the first read
  size_t read_size_ = 0;  // bytes held in read_buffer_
  size_t read_pos_ = 0;
  bool raw_after_buffer_ = false;  // the raw position is the end of the buffer, not tell()
  int64_t read_base_ = 0;   // file offset of read_buffer_[0]
  bool at_end_ = false;   // the raw file has no more bytes
  bool stopped_ = false;  // a Ctrl-Z was met
  std::string_view leading_;  // passed over at offset 0 when the file begins with it
  // Room for a block and then some: a write that finds the block full
  // writes it out first, so each write begins below kBlockSize.
  static constexpr size_t kWriteRoom = kBlockSize + 4096;
  // Adds the bytes to the write block, writing out each full block first.
  // As text, each line feed goes in as CR LF.
  void add_to_block(std::string_view bytes, bool as_text);

  std::unique_ptr<char[]> write_buffer_;  // kWriteRoom bytes, allocated at the first write
  size_t write_size_ = 0;  // bytes held in write_buffer_
  int64_t write_base_ = 0;  // file offset of write_buffer_[0]
  WriteWatcher* watcher_ = nullptr;
  bool writing_ = false;
  bool failed_ = false;
  bool closed_ = false;
};

// Reads a whole file through text mode into text; false when it cannot be opened.
bool read_text_file(Platform& platform, const std::string& path, std::string* text);

}  // namespace torvex
