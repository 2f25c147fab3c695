#include "platform/text_file.h"

#include <algorithm>
#include <bit>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "platform/byte_search.h"

namespace torvex {
namespace {

// The bytes of word below a blank (0x20), as their high bits. The lowest
// one marked is always the first such byte; marks above it may be false.
uint64_t control_bytes(uint64_t word) {
  constexpr uint64_t kOnes = 0x0101010101010101ULL;
  constexpr uint64_t kHighBits = 0x8080808080808080ULL;
  return (word - kOnes * 0x20) & ~word & kHighBits;
}

// The position of the first control character (below a blank: every stop
// of a controls-only set, carriage return and Ctrl-Z) from pos on, or limit.
// With SSE2, sixty-four bytes are looked at per step, then sixteen; without,
// sixteen and then eight.
inline size_t first_control(const char* data, size_t pos, size_t limit) {
#if defined(__SSE2__)
  // A byte is a control character when the smaller of it and 0x1F is itself.
  const __m128i highest = _mm_set1_epi8(0x1F);
  auto load = [data](size_t at) { return _mm_loadu_si128(reinterpret_cast<const __m128i*>(data + at)); };
  auto controls = [&](__m128i bytes) {
    return static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(_mm_min_epu8(bytes, highest), bytes)));
  };
  auto at_first = [](size_t at, unsigned marks) { return at + static_cast<size_t>(std::countr_zero(marks)); };
  while (limit - pos >= 64) {
    const __m128i first = load(pos);
    const __m128i second = load(pos + 16);
    const __m128i third = load(pos + 32);
    const __m128i fourth = load(pos + 48);
    // The smallest of the four bytes at each place shows whether any is a control character.
    if (controls(_mm_min_epu8(_mm_min_epu8(first, second), _mm_min_epu8(third, fourth))) != 0) {
      if (const unsigned marks = controls(first); marks != 0) return at_first(pos, marks);
      if (const unsigned marks = controls(second); marks != 0) return at_first(pos + 16, marks);
      if (const unsigned marks = controls(third); marks != 0) return at_first(pos + 32, marks);
      return at_first(pos + 48, controls(fourth));
    }
    pos += 64;
  }
  for (; limit - pos >= 16; pos += 16) {
    if (const unsigned marks = controls(load(pos)); marks != 0) return at_first(pos, marks);
  }
#endif
  if constexpr (std::endian::native == std::endian::little) {
    // Two words a step while sixteen bytes are left, then one.
    while (limit - pos >= 2 * sizeof(uint64_t)) {
      uint64_t first;
      uint64_t second;
      std::memcpy(&first, data + pos, sizeof first);
      std::memcpy(&second, data + pos + sizeof first, sizeof second);
      if ((control_bytes(first) | control_bytes(second)) != 0) break;
      pos += 2 * sizeof(uint64_t);
    }
    while (limit - pos >= sizeof(uint64_t)) {
      uint64_t word;
      std::memcpy(&word, data + pos, sizeof word);
      if (const uint64_t marks = control_bytes(word); marks != 0) {
        return pos + static_cast<size_t>(std::countr_zero(marks)) / 8;
      }
      pos += sizeof word;
    }
  }
  while (pos < limit && static_cast<unsigned char>(data[pos]) >= 0x20) ++pos;
  return pos;
}

// Passes over the whole lines that a and b hold alike from their start
// (n bytes looked at): at most most lines, each shorter than piece, none
// holding a Ctrl-Z. Returns how many; ends is where the last one passed ends.
size_t pass_alike_lines(const char* a, const char* b, size_t n, size_t piece, size_t most, size_t& ends) {
  size_t lines = 0;
  size_t line_start = 0;
  size_t pos = 0;
  // Takes the line feed at pos; false when the pass ends before its line.
  auto take_line_feed = [&](size_t line_feed) {
    if (lines == most || line_feed - line_start >= piece) return false;
    line_start = line_feed + 1;
    ++lines;
    return true;
  };
#if defined(__SSE2__)
  const __m128i line_feed = _mm_set1_epi8('\n');
  const __m128i ctrl_z = _mm_set1_epi8(kCtrlZ);
  // The usual stretch, long equal lines, sixty-four bytes a step: a step
  // whose bytes all agree and hold no Ctrl-Z has all its line feeds taken at
  // once, counted but not placed, when the pass cannot end at one of them.
  // Lines that begin inside a step are shorter than piece when piece is more
  // than 63; a line that ends in a step began after the start of the last
  // step with a line feed (floor), so it is shorter than piece while the
  // steps from floor on are no longer than piece. Any other step is left to
  // the sixteen-byte steps below, which find where the pass ends.
  if (piece > 63) {
    size_t floor = 0;
    bool fed = false;  // a step has taken line feeds
    auto load = [](const char* bytes, size_t at) { return _mm_loadu_si128(reinterpret_cast<const __m128i*>(bytes + at)); };
    for (; n - pos >= 64; pos += 64) {
      __m128i alike = _mm_set1_epi8(-1);
      __m128i feeds_per_byte = _mm_setzero_si128();  // the line feeds of the four vectors at each byte
      for (size_t k = 0; k < 4; ++k) {
        const __m128i bytes_a = load(a, pos + 16 * k);
        const __m128i bytes_b = load(b, pos + 16 * k);
        alike = _mm_and_si128(alike, _mm_andnot_si128(_mm_cmpeq_epi8(bytes_a, ctrl_z), _mm_cmpeq_epi8(bytes_a, bytes_b)));
        feeds_per_byte = _mm_sub_epi8(feeds_per_byte, _mm_cmpeq_epi8(bytes_a, line_feed));
      }
      if (_mm_movemask_epi8(alike) != 0xFFFF) break;
      // The count of line feeds summed by the processor (a bit count is a
      // library call where the instruction is not assumed).
      const __m128i sums = _mm_sad_epu8(feeds_per_byte, _mm_setzero_si128());
      const auto count = static_cast<size_t>(_mm_cvtsi128_si64(sums)) + static_cast<size_t>(_mm_extract_epi16(sums, 4));
      if (count == 0) continue;
      if (most - lines < count || pos + 64 - floor > piece) break;
      lines += count;
      floor = pos;
      fed = true;
    }
    // The last line feed taken, placed for the steps below.
    if (fed) {
      const uint64_t feeds = byte_marks_64(a + floor, '\n');
      line_start = floor + 64 - static_cast<size_t>(std::countl_zero(feeds));
    }
  }
  // Sixteen bytes a step: where they differ, their line feeds and Ctrl-Zs.
  for (; n - pos >= 16; pos += 16) {
    const __m128i bytes_a = _mm_loadu_si128(reinterpret_cast<const __m128i*>(a + pos));
    const __m128i bytes_b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(b + pos));
    const auto mask = [](__m128i marks) { return static_cast<unsigned>(_mm_movemask_epi8(marks)); };
    const unsigned stops = (~mask(_mm_cmpeq_epi8(bytes_a, bytes_b)) & 0xFFFFu) | mask(_mm_cmpeq_epi8(bytes_a, ctrl_z));
    unsigned feeds = mask(_mm_cmpeq_epi8(bytes_a, line_feed));
    if (stops != 0) feeds &= (stops & (0u - stops)) - 1;  // only the line feeds before the first stop
    for (; feeds != 0; feeds &= feeds - 1) {
      if (!take_line_feed(pos + static_cast<size_t>(std::countr_zero(feeds)))) {
        ends = line_start;
        return lines;
      }
    }
    if (stops != 0) {
      ends = line_start;
      return lines;
    }
  }
#endif
  for (; pos < n && a[pos] == b[pos] && a[pos] != kCtrlZ; ++pos) {
    if (a[pos] == '\n' && !take_line_feed(pos)) break;
  }
  ends = line_start;
  return lines;
}

// Copies the n bytes at in to out, each line feed as CR LF, and returns how
// many bytes it put out; out has room for 2 n. With SSE2 sixteen bytes are
// copied a step and the line feeds among them looked for at once.
inline size_t copy_as_text(const char* in, size_t n, char* out) {
  char* const out_start = out;
  const char* const end = in + n;
#if defined(__SSE2__)
  // A step stores sixteen bytes only while sixteen are left to read; as each
  // byte read has put out at most two, the store stays inside the room.
  const __m128i line_feed = _mm_set1_epi8('\n');
  while (end - in >= 16) {
    const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(in));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(out), bytes);
    const auto feeds = static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(bytes, line_feed)));
    if (feeds == 0) {
      in += 16;
      out += 16;
      continue;
    }
    // The bytes before the first line feed stand already; the step after
    // it begins behind it.
    const auto before = static_cast<size_t>(std::countr_zero(feeds));
    out += before;
    *out++ = '\r';
    *out++ = '\n';
    in += before + 1;
  }
  // Fewer than sixteen bytes left after sixteen or more: the sixteen that end
  // the text are stored over the bytes put out before them, which stand
  // unchanged when no line feed is among them. The usual text, a line with
  // its line feed last, has that one turned into CR LF after the store.
  const auto left = static_cast<size_t>(end - in);
  if (left > 0 && n >= 16) {
    const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(end - 16));
    const auto feeds = static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(bytes, line_feed)));
    // No line feed among the sixteen, or only the last byte is one.
    if ((feeds & 0x7FFFu) == 0) {
      _mm_storeu_si128(reinterpret_cast<__m128i*>(out - (16 - left)), bytes);
      out += left;
      if (feeds != 0) {
        out[-1] = '\r';
        *out++ = '\n';
      }
      return static_cast<size_t>(out - out_start);
    }
  }
#endif
  for (; in < end; ++in) {
    if (*in == '\n') *out++ = '\r';
    *out++ = *in;
  }
  return static_cast<size_t>(out - out_start);
}

}  // namespace

std::unique_ptr<TextFile> TextFile::open(Platform& platform, const std::string& path, OpenMode mode) {
  std::unique_ptr<RawFile> raw = platform.open_file(path, mode);
  if (!raw) return nullptr;
  auto file = std::make_unique<TextFile>(std::move(raw));
  file->stops_ = &platform;
  if (mode == OpenMode::append) {
    file->write_base_ = file->raw_->tell();
    if (file->write_base_ < 0) file->write_base_ = 0;
  }
  return file;
}

TextFile::TextFile(std::unique_ptr<RawFile> raw) : raw_(std::move(raw)) {}

TextFile::~TextFile() { close(); }

bool TextFile::fill() {
  for (;;) {
    if (at_end_) return false;
    if (stops_) stops_->check_stop();
    read_base_ += static_cast<int64_t>(read_size_);
    read_size_ = 0;
    read_pos_ = 0;
    if (!read_buffer_) read_buffer_.reset(new char[TextFile::kBlockSize]);
    raw_after_buffer_ = true;
    long n = raw_->read(read_buffer_.get(), TextFile::kBlockSize);
    if (n <= 0) {
      at_end_ = true;
      return false;
    }
    read_size_ = static_cast<size_t>(n);
    // A read may give fewer bytes than asked for: at the start the block is
    // filled on until it holds as many as the leading bytes (or the file
    // ends), so that they are recognised however the file is read.
    while (read_base_ == 0 && read_size_ < leading_.size()) {
      n = raw_->read(read_buffer_.get() + read_size_, TextFile::kBlockSize - read_size_);
      if (n <= 0) {
        at_end_ = true;
        break;
      }
      read_size_ += static_cast<size_t>(n);
    }
    skip_leading_at_start();
    if (read_pos_ < read_size_) return true;
  }
}

void TextFile::skip_leading_at_start() {
  if (read_base_ == 0 && !leading_.empty() && std::string_view(read_buffer_.get(), read_size_).starts_with(leading_)) {
    read_pos_ = leading_.size();
  }
}

int TextFile::get() {
  if (writing_) {
    int64_t pos = tell();
    if (!flush() || !seek(pos)) return -1;
  }
  if (stopped_) return -1;
  for (;;) {
    if (read_pos_ >= read_size_ && !fill()) return -1;
    unsigned char c = static_cast<unsigned char>(read_buffer_[read_pos_]);
    if (c == static_cast<unsigned char>(kCtrlZ)) {
      stopped_ = true;  // the end-of-file mark; the position stays on it
      return -1;
    }
    ++read_pos_;
    if (c != '\r') return c;
    // A carriage return is dropped when a line feed follows it.
    if (read_pos_ >= read_size_ && !fill()) return '\r';
    if (read_buffer_[read_pos_] == '\n') continue;
    return '\r';
  }
}

int TextFile::read_run(std::string* out, size_t max, const CharacterSet& stops) {
  if (writing_) {
    int64_t pos = tell();
    if (!flush() || !seek(pos)) return -1;
  }
  if (stopped_) return -1;
  size_t taken = 0;
  for (;;) {
    if (out && taken >= max) return kRunFull;
    if (read_pos_ >= read_size_ && !fill()) return -1;
    // The run of plain characters: none of stops, no carriage return, no Ctrl-Z.
    const char* data = read_buffer_.get();
    const size_t start = read_pos_;
    size_t limit = read_size_;
    if (out && limit - start > max - taken) limit = start + (max - taken);
    size_t pos = start;
    while (pos < limit) {
      // Carriage return and Ctrl-Z are control characters; when the stops
      // are too, only control characters need a look.
      if (stops.controls_only) {
        pos = first_control(data, pos, limit);
        if (pos == limit) break;
      }
      const auto c = static_cast<unsigned char>(data[pos]);
      if (stops[c] || c == '\r' || c == static_cast<unsigned char>(kCtrlZ)) break;
      ++pos;
    }
    if (out) out->append(data + start, pos - start);
    taken += pos - start;
    read_pos_ = pos;
    if (pos == limit) continue;  // the block or the room ended: look again

    const auto c = static_cast<unsigned char>(data[pos]);
    if (c == static_cast<unsigned char>(kCtrlZ)) {
      stopped_ = true;  // the end-of-file mark; the position stays on it
      return -1;
    }
    ++read_pos_;
    if (c == '\r') {
      // The usual line end, CR LF inside the block, when a line feed stops
      // the run: the line feed is read at once instead of in another round.
      if (stops['\n'] && read_pos_ < read_size_ && data[read_pos_] == '\n') {
        ++read_pos_;
        return '\n';
      }
      // Dropped when a line feed follows it; otherwise a character like any other.
      if ((read_pos_ < read_size_ || fill()) && read_buffer_[read_pos_] == '\n') continue;
      if (stops['\r']) return '\r';
      if (out) out->push_back('\r');
      ++taken;
      continue;
    }
    return c;
  }
}

std::optional<std::string_view> TextFile::take_plain_line(size_t most) {
  if (!ready_to_read()) return std::nullopt;
  const char* data = read_buffer_.get();
  const size_t start = read_pos_;
  const size_t limit = read_size_ - start > most ? start + most : read_size_;
  const size_t end = first_control(data, start, limit);
  if (end == limit) return std::nullopt;
  size_t next = end + 1;
  if (data[end] == '\r') {
    if (next >= read_size_ || data[next] != '\n') return std::nullopt;
    ++next;
  } else if (data[end] != '\n') {
    return std::nullopt;
  }
  read_pos_ = next;
  return std::string_view(data + start, end - start);
}

bool TextFile::ready_to_read() {
  if (writing_ || stopped_ || closed_) return false;
  return read_pos_ < read_size_ || fill();
}

size_t TextFile::pass_equal_lines(TextFile& a, TextFile& b, size_t piece, size_t most) {
  size_t passed = 0;
  while (passed < most && a.ready_to_read() && b.ready_to_read()) {
    // Without a carriage return before the line feed or a lone one inside,
    // the read takes every byte before it: too many when that fills the
    // read, so one byte less than piece is the most taken here.
    size_t ends = 0;
    passed += pass_alike_lines(a.read_buffer_.get() + a.read_pos_, b.read_buffer_.get() + b.read_pos_,
                               std::min(a.read_size_ - a.read_pos_, b.read_size_ - b.read_pos_), piece,
                               most - passed, ends);
    a.read_pos_ += ends;
    b.read_pos_ += ends;
    // Stopped inside both blocks: a line the reader has to take.
    if (a.read_pos_ < a.read_size_ && b.read_pos_ < b.read_size_) break;
  }
  return passed;
}

bool TextFile::write(std::string_view text) {
  if (closed_) return false;
  if (stops_) stops_->check_stop();
  start_writing();
  // The usual text, a line, fits the block as it stands.
  if (write_size_ < kBlockSize && text.size() <= (kWriteRoom - write_size_) / 2) {
    write_size_ += copy_as_text(text.data(), text.size(), write_buffer_.get() + write_size_);
  } else {
    add_to_block(text, true);
  }
  return !failed_;
}

bool TextFile::write_raw(std::string_view bytes) {
  if (closed_) return false;
  if (stops_) stops_->check_stop();
  start_writing();
  add_to_block(bytes, false);
  return !failed_;
}

void TextFile::add_to_block(std::string_view bytes, bool as_text) {
  while (!bytes.empty()) {
    if (write_size_ >= kBlockSize) flush();
    // As many bytes as fit when every one doubles.
    const size_t taken = std::min(bytes.size(), (kWriteRoom - write_size_) / 2);
    char* const out = write_buffer_.get() + write_size_;
    if (as_text) {
      write_size_ += copy_as_text(bytes.data(), taken, out);
    } else {
      std::memcpy(out, bytes.data(), taken);
      write_size_ += taken;
    }
    bytes.remove_prefix(taken);
  }
}

void TextFile::start_writing() {
  if (writing_) return;
  if (!write_buffer_) write_buffer_.reset(new char[kWriteRoom]);
  if (raw_after_buffer_) {
    const int64_t pos = tell();
    raw_->seek(pos);
    write_base_ = pos;
    read_base_ = pos;
    read_size_ = 0;
    read_pos_ = 0;
    raw_after_buffer_ = false;
  }
  writing_ = true;
}

bool TextFile::flush() {
  if (write_size_ == 0) return !failed_;
  if (watcher_) watcher_->take(write_base_, held_bytes());
  if (!raw_->write(write_buffer_.get(), write_size_)) failed_ = true;
  write_base_ += static_cast<int64_t>(write_size_);
  write_size_ = 0;
  return !failed_;
}

int64_t TextFile::tell() {
  if (closed_) return -1;
  if (writing_) return write_base_ + static_cast<int64_t>(write_size_);
  return read_base_ + static_cast<int64_t>(read_pos_);
}

bool TextFile::seek(int64_t offset) {
  if (closed_) return false;
  if (writing_) {
    flush();
  } else if (read_size_ > 0 && offset >= read_base_ && offset <= read_base_ + static_cast<int64_t>(read_size_)) {
    // Back (or on) inside the block held: read it again without a new read.
    read_pos_ = static_cast<size_t>(offset - read_base_);
    if (offset == 0) skip_leading_at_start();  // as a fresh read from the start does
    stopped_ = false;
    write_base_ = offset;
    return true;
  }
  if (!raw_->seek(offset)) return false;
  read_size_ = 0;
  raw_after_buffer_ = false;
  read_pos_ = 0;
  read_base_ = offset;
  at_end_ = false;
  stopped_ = false;
  write_base_ = offset;
  writing_ = false;
  return true;
}

bool TextFile::truncate(int64_t length) {
  if (closed_) return false;
  flush();
  if (!raw_->truncate(length)) {
    failed_ = true;
    return false;
  }
  read_size_ = 0;  // the block held may reach past the cut
  return seek(length);
}

bool TextFile::sync() {
  if (closed_) return false;
  if (!flush()) return false;
  if (!raw_->sync()) failed_ = true;
  return !failed_;
}

bool TextFile::close() {
  if (closed_) return !failed_;
  flush();
  if (!raw_->close()) failed_ = true;
  closed_ = true;
  return !failed_;
}

bool read_text_file(Platform& platform, const std::string& path, std::string* text) {
  std::unique_ptr<TextFile> file = TextFile::open(platform, path, OpenMode::read);
  if (!file) return false;
  text->clear();
  file->read_run(text, std::string::npos, CharacterSet{});
  return true;
}

}  // namespace torvex
