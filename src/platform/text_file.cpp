#include "platform/text_file.h"

namespace torvex {
namespace {
constexpr size_t kBlockSize = 64 * 1024;
}

std::unique_ptr<TextFile> TextFile::open(Platform& platform, const std::string& path, OpenMode mode) {
  std::unique_ptr<RawFile> raw = platform.open_file(path, mode);
  if (!raw) return nullptr;
  auto file = std::make_unique<TextFile>(std::move(raw));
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
    read_base_ += static_cast<int64_t>(read_buffer_.size());
    read_buffer_.resize(kBlockSize);
    long n = raw_->read(read_buffer_.data(), kBlockSize);
    if (n <= 0) {
      read_buffer_.clear();
      read_pos_ = 0;
      at_end_ = true;
      return false;
    }
    read_buffer_.resize(static_cast<size_t>(n));
    read_pos_ = 0;
    if (read_base_ == 0 && !leading_.empty() && std::string_view(read_buffer_).starts_with(leading_)) {
      read_pos_ = leading_.size();
    }
    if (read_pos_ < read_buffer_.size()) return true;
  }
}

int TextFile::get() {
  if (writing_) {
    int64_t pos = tell();
    if (!flush() || !seek(pos)) return -1;
  }
  if (stopped_) return -1;
  for (;;) {
    if (read_pos_ >= read_buffer_.size() && !fill()) return -1;
    unsigned char c = static_cast<unsigned char>(read_buffer_[read_pos_]);
    if (c == static_cast<unsigned char>(kCtrlZ)) {
      stopped_ = true;  // the end-of-file mark; the position stays on it
      return -1;
    }
    ++read_pos_;
    if (c != '\r') return c;
    // A carriage return is dropped when a line feed follows it.
    if (read_pos_ >= read_buffer_.size() && !fill()) return '\r';
    if (read_buffer_[read_pos_] == '\n') continue;
    return '\r';
  }
}

bool TextFile::write(std::string_view text) {
  if (closed_) return false;
  writing_ = true;
  for (char c : text) {
    if (c == '\n') write_buffer_ += '\r';
    write_buffer_ += c;
  }
  if (write_buffer_.size() >= kBlockSize) flush();
  return !failed_;
}

bool TextFile::write_raw(std::string_view bytes) {
  if (closed_) return false;
  writing_ = true;
  write_buffer_.append(bytes);
  if (write_buffer_.size() >= kBlockSize) flush();
  return !failed_;
}

bool TextFile::flush() {
  if (write_buffer_.empty()) return !failed_;
  if (!raw_->write(write_buffer_.data(), write_buffer_.size())) failed_ = true;
  write_base_ += static_cast<int64_t>(write_buffer_.size());
  write_buffer_.clear();
  return !failed_;
}

int64_t TextFile::tell() {
  if (closed_) return -1;
  if (writing_) return write_base_ + static_cast<int64_t>(write_buffer_.size());
  return read_base_ + static_cast<int64_t>(read_pos_);
}

bool TextFile::seek(int64_t offset) {
  if (closed_) return false;
  if (writing_) flush();
  if (!raw_->seek(offset)) return false;
  read_buffer_.clear();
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
  return seek(length);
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
  for (int c = file->get(); c >= 0; c = file->get()) text->push_back(static_cast<char>(c));
  return true;
}

}  // namespace torvex
