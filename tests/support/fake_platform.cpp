/*
 * Implements a platform that does real file work through files_ but keeps time, keys, screen,
 * environment and started programs in memory. Files opened for writing are wrapped in layers that
 * count operations, fail on request or alter the bytes, while files opened for reading are passed
 * through bare. Each changing file call ends in note_file_operation, which can raise a stop at a
 * chosen count. A stop is recorded, and held back as long as signals are held.
 */
#include "support/fake_platform.h"

#include <chrono>

namespace torvex::testing {
namespace {

// A file that passes every call on to the real one; the test files below
// change only what a write does.
class ForwardingFile : public RawFile {
 public:
  explicit ForwardingFile(std::unique_ptr<RawFile> inner) : inner_(std::move(inner)) {}
  long read(char* buffer, size_t size) override { return inner_->read(buffer, size); }
  bool write(const char* data, size_t size) override { return inner_->write(data, size); }
  bool seek(int64_t offset) override { return inner_->seek(offset); }
  int64_t tell() override { return inner_->tell(); }
  bool truncate(int64_t length) override { return inner_->truncate(length); }
  bool sync() override { return inner_->sync(); }
  bool close() override { return inner_->close(); }

 protected:
  RawFile& inner() { return *inner_; }

 private:
  std::unique_ptr<RawFile> inner_;
};

class FailingFile : public ForwardingFile {
 public:
  FailingFile(std::unique_ptr<RawFile> inner, size_t allowed) : ForwardingFile(std::move(inner)), allowed_(allowed) {}
  bool write(const char* data, size_t size) override {
    // A write that fits exactly still passes. With 10 bytes allowed and 8 written, a write of 5
    // puts 2 on the file and returns false, as on a disk that fills up; later writes that are not
    // empty then store nothing.
    if (written_ + size > allowed_) {
      size_t part = allowed_ > written_ ? allowed_ - written_ : 0;
      if (part > 0) inner().write(data, part);
      written_ += part;
      return false;
    }
    written_ += size;
    return inner().write(data, size);
  }

 private:
  size_t allowed_;
  size_t written_ = 0;
};

class HookedFile : public ForwardingFile {
 public:
  using Hook = std::function<void(const std::string&, int64_t, std::string&)>;
  HookedFile(std::unique_ptr<RawFile> inner, std::string path, const Hook& hook)
      : ForwardingFile(std::move(inner)), path_(std::move(path)), hook_(hook) {}
  bool write(const char* data, size_t size) override {
    std::string bytes(data, size);
    // The hook learns the offset at which the write will land and may change the bytes or their
    // number. It works on a copy, so the caller's buffer stays as it was.
    hook_(path_, inner().tell(), bytes);
    return inner().write(bytes.data(), bytes.size());
  }

 private:
  std::string path_;
  // A copy, so a file already open keeps its hook when the platform's write_hook is changed.
  Hook hook_;
};

bool ends_with(const std::string& text, const std::string& suffix) {
  // An empty suffix matches no path. Without this test it would match every one, and an unset
  // failure setting would make all calls fail.
  return !suffix.empty() && text.size() >= suffix.size() &&
         text.compare(text.size() - suffix.size(), suffix.size(), suffix) == 0;
}

// A file written through the fake: its writes and syncs are counted, and
// its syncs can fail.
class WatchedFile : public ForwardingFile {
 public:
  WatchedFile(std::unique_ptr<RawFile> inner, FakePlatform& platform, std::string path)
      : ForwardingFile(std::move(inner)), platform_(platform), path_(std::move(path)) {}
  bool write(const char* data, size_t size) override {
    bool ok = inner().write(data, size);
    // Noted after the write and whether or not it succeeded, so a stop at this operation finds the
    // bytes already passed on.
    platform_.note_file_operation("write " + path_);
    return ok;
  }
  bool sync() override {
    // A sync chosen to fail never reaches the real file but is still counted.
    bool ok = !ends_with(path_, platform_.fail_sync_suffix) && inner().sync();
    platform_.note_file_operation("sync " + path_);
    return ok;
  }

 private:
  // Held by reference, so the platform must outlive every file it has opened for writing.
  FakePlatform& platform_;
  std::string path_;
};

}  // namespace

FakePlatform::FakePlatform() { set_time(2007, 10, 2); }

void FakePlatform::set_time(int year, int month, int day, int hour, int minute, int second) {
  using namespace std::chrono;
  sys_days days = year_month_day{std::chrono::year{year}, std::chrono::month{static_cast<unsigned>(month)},
                                 std::chrono::day{static_cast<unsigned>(day)}};
  // Local date and time as seconds since 1970. The day count is widened before multiplying, so the
  // product is formed in 64 bits.
  int64_t seconds = static_cast<int64_t>(days.time_since_epoch().count()) * 86400 + hour * 3600 + minute * 60 + second;
  if (zone_offset) {
    // The offset in force one offset before is the one of this local time
    // (an hour that a change of the clocks skips or repeats aside).
    seconds -= zone_offset(seconds - zone_offset(seconds));
  }
  clock_ms = seconds * 1000;
}

LocalTime FakePlatform::local_time(int64_t seconds) {
  using namespace std::chrono;
  if (zone_offset) seconds += zone_offset(seconds);
  // Division truncates towards zero, so seconds before 1970 need the correction to round down: -1
  // gives day -1, and the 86399 left over read as 23:59:59.
  int64_t day_count = seconds >= 0 ? seconds / 86400 : (seconds - 86399) / 86400;
  int64_t in_day = seconds - day_count * 86400;
  sys_days days{std::chrono::days{day_count}};
  year_month_day date{days};
  LocalTime result;
  result.year = static_cast<int>(date.year());
  result.month = static_cast<int>(static_cast<unsigned>(date.month()));
  result.day = static_cast<int>(static_cast<unsigned>(date.day()));
  // Counts from Sunday as 0, and year_day below counts from 1 January as 0: 2 October 2007 gives 2
  // and 274.
  result.weekday = static_cast<int>(weekday{days}.c_encoding());
  sys_days new_year = year_month_day{date.year(), January, std::chrono::day{1}};
  result.year_day = static_cast<int>((days - new_year).count());
  result.hour = static_cast<int>(in_day / 3600);
  result.minute = static_cast<int>(in_day / 60 % 60);
  result.second = static_cast<int>(in_day % 60);
  result.valid = true;
  return result;
}

std::unique_ptr<RawFile> FakePlatform::open_file(const std::string& path, OpenMode mode) {
  std::unique_ptr<RawFile> file = files_.open_file(path, mode);
  // Returns before the note, so opening for reading does not shift the operation count.
  if (mode == OpenMode::read) return file;
  note_file_operation("open " + path);
  // The order of wrapping matters. The counting layer is innermost, so it notes what a failing
  // write still lets through; the hook is outermost, so the allowance is measured on the bytes as
  // the hook left them.
  if (file) file = std::make_unique<WatchedFile>(std::move(file), *this, path);
  if (file && mode != OpenMode::read && ends_with(path, fail_writes_suffix)) {
    file = std::make_unique<FailingFile>(std::move(file), fail_writes_after);
  }
  if (file && mode != OpenMode::read && write_hook) file = std::make_unique<HookedFile>(std::move(file), path, write_hook);
  return file;
}

bool FakePlatform::rename_file(const std::string& from, const std::string& to) {
  // Checks the source path against two suffixes, so two different renames can fail in one test;
  // rename_without_replacing looks at the first suffix only.
  bool ok = !ends_with(from, fail_rename_suffix) && !ends_with(from, fail_rename_suffix_too) &&
            files_.rename_file(from, to);
  note_file_operation("rename " + from + " " + to);
  return ok;
}

bool FakePlatform::rename_without_replacing(const std::string& from, const std::string& to, bool* exists) {
  bool ok = !ends_with(from, fail_rename_suffix) && files_.rename_without_replacing(from, to, exists);
  note_file_operation("rename " + from + " " + to);
  return ok;
}

bool FakePlatform::remove_file(const std::string& path, bool* missing) {
  bool ok = files_.remove_file(path, missing);
  note_file_operation("remove " + path);
  return ok;
}

bool FakePlatform::link_file(const std::string& from, const std::string& to, bool* unsupported) {
  if (unsupported) *unsupported = links_unsupported;
  // Tests the target path, whereas the renames test the source.
  bool ok = !links_unsupported && !ends_with(to, fail_link_suffix) && files_.link_file(from, to, unsupported);
  note_file_operation("link " + from + " " + to);
  return ok;
}

bool FakePlatform::sync_directory(const std::string& directory) {
  bool ok = !ends_with(directory, fail_sync_suffix) && files_.sync_directory(directory);
  note_file_operation("syncdir " + directory);
  return ok;
}

void FakePlatform::note_file_operation(const std::string& call) {
  ++file_operations;
  if (record_file_calls) file_calls.push_back(call);
  // Compares for equality, so the stop is raised once, after the chosen operation has been carried
  // out.
  if (file_operations == stop_at_operation) raise_stop(stop_number);
}

void FakePlatform::raise_stop(int number) {
  // The first stop wins in both states: later numbers are ignored while one is already held or
  // pending.
  if (hold_depth_ > 0) {
    if (held_stop_ == 0) held_stop_ = number;
    return;
  }
  if (pending_stop_ == 0) pending_stop_ = number;
}

void FakePlatform::release_signals() {
  // A stop passes on when the outermost hold ends. With two holds and stop 2 raised, the first
  // release leaves it held, and the second brings the depth to 0, so raise_stop now makes it
  // pending. A release without a hold does nothing.
  if (hold_depth_ > 0 && --hold_depth_ == 0 && held_stop_ != 0) {
    raise_stop(held_stop_);
    held_stop_ = 0;
  }
}

bool FakePlatform::is_writable_directory(const std::string& path) {
  for (const std::string& unwritable : unwritable_directories) {
    if (path == unwritable) return false;
  }
  return files_.is_writable_directory(path);
}

std::optional<std::string> FakePlatform::environment(const std::string& name) {
  auto found = env.find(name);
  if (found == env.end()) return std::nullopt;
  return found->second;
}

int FakePlatform::run_program(const std::string& path, const std::vector<std::string>& args) {
  ProgramCall call{path, args, current_directory().value_or("")};
  // Recorded before the handler runs, so the handler already finds its own call in the list.
  // Without a handler the answer is -1.
  program_calls.push_back(call);
  if (program_handler) return program_handler(call);
  return -1;
}

KeyState FakePlatform::key_state() {
  check_stop();
  // Queued keys that are not yet due answer none even if input_ended is set; the end of input
  // shows once the queue is empty.
  if (!keys.empty()) return clock_ms >= keys_from_ms ? KeyState::waiting : KeyState::none;
  return input_ended ? KeyState::ended : KeyState::none;
}

int FakePlatform::read_key() {
  // Runs before the key is removed and even when none is left, so a test sees the screen as it
  // stood when the key was asked for.
  if (on_read_key) on_read_key();
  check_stop();
  if (keys.empty()) return -1;
  if (clock_ms < keys_from_ms) clock_ms = keys_from_ms;  // reading waits for the key
  int key = keys.front();
  keys.pop_front();
  return key;
}

void FakePlatform::screen_save(int left, int top, int right, int bottom) {
  // Saves form a stack and include the cursor, so nested windows can be undone from the innermost
  // outwards. Both corners belong to the rectangle.
  SavedRect saved{left, top, right, bottom, {}, cursor_column, cursor_row};
  for (int row = top; row <= bottom; ++row) {
    for (int column = left; column <= right; ++column) saved.cells.push_back(cells[row - 1][column - 1]);
  }
  saved_.push_back(std::move(saved));
}

void FakePlatform::screen_restore() {
  if (saved_.empty()) return;
  SavedRect& saved = saved_.back();
  size_t i = 0;
  for (int row = saved.top; row <= saved.bottom; ++row) {
    // Walks the cells in the same order as screen_save, which is what lets a single running index
    // match them up.
    for (int column = saved.left; column <= saved.right; ++column) cells[row - 1][column - 1] = saved.cells[i++];
  }
  cursor_column = saved.cursor_column;
  cursor_row = saved.cursor_row;
  saved_.pop_back();
}

void FakePlatform::screen_write(int column, int row, std::string_view text, int foreground, int background) {
  if (row < 1 || row > kRows) return;
  for (char c : text) {
    // Cells off the screen are skipped but still counted, so a text starting at column -1 shows
    // from its third character on, at column 1. Text past the right edge does not wrap.
    if (column >= 1 && column <= kColumns) cells[row - 1][column - 1] = Cell{c, foreground, background};
    ++column;
  }
}

void FakePlatform::screen_cursor(int column, int row) {
  cursor_column = column;
  cursor_row = row;
}

std::string FakePlatform::screen_row(int row) const {
  // The row counts from 1 to kRows and is not checked here, unlike in screen_write.
  std::string text;
  for (const Cell& cell : cells[row - 1]) text += cell.ch;
  return text;
}

}  // namespace torvex::testing
