// The platform the tests drive: a fixed clock they can advance, scripted
// keys, a captured console, a chosen free-memory figure, recorded child
// programs and beeps, and write failures on demand. Files and directories
// are the real ones (tests work in temporary directories): their calls go to
// the POSIX platform it holds.
#pragma once

#include <array>
#include <deque>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "platform/posix_platform.h"

namespace torvex::testing {

class FakePlatform : public Platform {
 public:
  FakePlatform();

  // Clock: milliseconds since the epoch. Local time is UTC unless zone_offset
  // gives the seconds east of UTC in force at a clock value (a zone with
  // summer time); set_time takes local time.
  int64_t clock_ms = 0;
  std::function<int64_t(int64_t)> zone_offset;
  void set_time(int year, int month, int day, int hour = 12, int minute = 0, int second = 0);
  int64_t now() override { return clock_ms / 1000; }
  LocalTime local_time(int64_t seconds) override;
  // A stop signal arrives once a wait has brought the clock to stop_at_ms.
  int64_t stop_at_ms = 0;  // 0: never
  void delay_ms(int milliseconds) override {
    clock_ms += milliseconds;
    if (stop_at_ms != 0 && clock_ms >= stop_at_ms) raise_stop(stop_number);
    check_stop();
  }

  // Files: writes to a path ending in fail_writes_suffix fail once
  // fail_writes_after bytes have been written to it.
  std::string fail_writes_suffix;
  size_t fail_writes_after = 0;
  // Every write to a file opened for writing passes through this hook first
  // (when set) with the path and the byte offset: it may change the bytes,
  // as a disk that stores something else than it was given.
  std::function<void(const std::string& path, int64_t offset, std::string& bytes)> write_hook;
  std::unique_ptr<RawFile> open_file(const std::string& path, OpenMode mode) override;
  // Renames whose source ends in one of these suffixes fail (the second one
  // for a rename together with the rename that would undo it).
  std::string fail_rename_suffix;
  std::string fail_rename_suffix_too;
  bool rename_file(const std::string& from, const std::string& to) override;
  bool remove_file(const std::string& path, bool* missing = nullptr) override;
  // Syncs of files whose path ends in fail_sync_suffix fail, and so do
  // syncs of directories ending in it.
  std::string fail_sync_suffix;
  bool sync_directory(const std::string& directory) override;
  // Links to a name ending in fail_link_suffix fail; with links_unsupported
  // every link fails as on a file system without hard links.
  std::string fail_link_suffix;
  bool links_unsupported = false;
  bool link_file(const std::string& from, const std::string& to, bool* unsupported = nullptr) override;
  bool rename_without_replacing(const std::string& from, const std::string& to, bool* exists = nullptr) override;

  // Every file operation (an open, a write or sync of a file, a rename,
  // link, removal or directory sync) is counted; with record_file_calls on,
  // each is also noted in file_calls as "open NAME", "write NAME",
  // "sync NAME", "rename FROM TO", "link FROM TO", "remove NAME" or
  // "syncdir NAME". When the count reaches stop_at_operation, the stop
  // signal stop_number arrives (after the operation; while signals are
  // held, at their release).
  int64_t file_operations = 0;
  int64_t stop_at_operation = 0;  // 0: never
  int stop_number = 15;
  bool record_file_calls = false;
  std::vector<std::string> file_calls;
  void note_file_operation(const std::string& call);
  // The stop signals as the run sees them; stopped_by holds the signal the
  // run ended by (0 while none), and raise_stop() makes one arrive now.
  int stopped_by = 0;
  void raise_stop(int number);
  void watch_stop_signals() override {}
  int stop_signal() override { return cleaning_up_ ? 0 : pending_stop_; }
  void hold_signals() override { ++hold_depth_; }
  void release_signals() override;
  void begin_stop_cleanup() override { cleaning_up_ = true; }
  void end_by_signal(int number) override { stopped_by = number; }
  std::string signal_name(int number) override { return files_.signal_name(number); }
  long process_id() override { return 4242; }
  bool is_regular_file(const std::string& path) override { return files_.is_regular_file(path); }
  std::optional<int64_t> file_mtime(const std::string& path) override { return files_.file_mtime(path); }
  std::optional<FileIdentity> file_identity(const std::string& path) override { return files_.file_identity(path); }
  std::optional<FileStatus> file_status(const std::string& path) override { return files_.file_status(path); }
  // Directories (as named to is_writable_directory) that count as not
  // writable: tests run as root, who may write into any directory.
  std::vector<std::string> unwritable_directories;
  bool is_writable_directory(const std::string& path) override;
  bool list_directory(const std::string& directory, std::vector<DirectoryEntry>* entries) override {
    return files_.list_directory(directory, entries);
  }
  std::optional<std::string> current_directory() override { return files_.current_directory(); }
  bool change_directory(const std::string& directory) override { return files_.change_directory(directory); }
  LockResult lock_directory(const std::string& directory, std::unique_ptr<DirectoryLock>* lock) override {
    return files_.lock_directory(directory, lock);
  }

  uint64_t free_memory_bytes = 200000000;
  uint64_t free_memory() override { return free_memory_bytes; }

  std::map<std::string, std::string> env;
  std::optional<std::string> environment(const std::string& name) override;

  // Child programs: every call is recorded; the handler gives the result.
  struct ProgramCall {
    std::string path;
    std::vector<std::string> args;
    std::string directory;  // working directory during the call
  };
  std::vector<ProgramCall> program_calls;
  std::function<int(const ProgramCall&)> program_handler;
  int run_program(const std::string& path, const std::vector<std::string>& args) override;

  // Console and keys.
  std::string console;
  std::deque<int> keys;
  bool input_ended = true;  // with no scripted key left: true gives "no key can come"
  int64_t keys_from_ms = 0;  // scripted keys are waiting only from this clock value on
  std::function<void()> on_read_key;  // called as each key is read, before it is taken
  void console_write(std::string_view text) override { console.append(text); }
  KeyState key_state() override;
  int read_key() override;
  // Raw key input sessions: how deep they nest now, how many were opened.
  int key_input_depth = 0;
  int key_input_sessions = 0;
  void begin_key_input() override {
    ++key_input_depth;
    ++key_input_sessions;
  }
  void end_key_input() override { --key_input_depth; }

  struct Tone {
    int64_t at_ms;
    int frequency;  // 0 for silence
  };
  std::vector<Tone> tones;
  void sound(int frequency) override { tones.push_back({clock_ms, frequency}); }
  void silence() override { tones.push_back({clock_ms, 0}); }

  // A screen of 80 x 25 cells that windows are drawn on.
  static constexpr int kColumns = 80;
  static constexpr int kRows = 25;
  struct Cell {
    char ch = ' ';
    int foreground = 7;
    int background = 0;
    bool operator==(const Cell&) const = default;
  };
  bool screen = false;  // whether the console counts as a screen
  bool mono = false;
  std::array<std::array<Cell, kColumns>, kRows> cells{};
  int cursor_column = 1, cursor_row = 1;
  bool screen_available() override { return screen; }
  bool screen_is_mono() override { return mono; }
  void screen_save(int left, int top, int right, int bottom) override;
  void screen_restore() override;
  void screen_write(int column, int row, std::string_view text, int foreground, int background) override;
  void screen_cursor(int column, int row) override;
  // A terminal that cannot place the cursor: what the editor printed on it.
  bool lines_only = false;
  std::string printed;
  bool screen_lines_only() override { return lines_only; }
  void screen_print(std::string_view text) override { printed.append(text); }
  // The characters of one screen row.
  std::string screen_row(int row) const;

 private:
  PosixPlatform files_;  // the real files and directories

  struct SavedRect {
    int left, top, right, bottom;
    std::vector<Cell> cells;
    int cursor_column, cursor_row;
  };
  std::vector<SavedRect> saved_;
  int pending_stop_ = 0;
  int held_stop_ = 0;
  int hold_depth_ = 0;
  bool cleaning_up_ = false;
};

}  // namespace torvex::testing
