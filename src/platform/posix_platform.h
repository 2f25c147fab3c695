// The Platform for Linux and other POSIX systems.
#pragma once

#include <string>

#include "platform/platform.h"
#include "platform/terminal.h"

namespace torvex {

// Owns its Terminal by value, and since Terminal cannot be copied, neither can this class. The
// noted stop signal is process-wide state in stop_signals.cpp rather than a field here, so two
// objects would share it.
class PosixPlatform : public Platform {
 public:
  PosixPlatform();
  // terminal_ is destroyed only after this destructor's body has run; its own destructor then
  // closes an open window and leaves raw input.
  ~PosixPlatform() override;

  int64_t now() override;
  LocalTime local_time(int64_t seconds) override;
  void delay_ms(int milliseconds) override;

  std::unique_ptr<RawFile> open_file(const std::string& path, OpenMode mode) override;
  // A call through Platform takes the default argument declared there, not this one, so changing
  // it here alone does not reach those callers.
  bool remove_file(const std::string& path, bool* missing = nullptr) override;
  bool rename_file(const std::string& from, const std::string& to) override;
  bool link_file(const std::string& from, const std::string& to, bool* unsupported = nullptr) override;
  bool rename_without_replacing(const std::string& from, const std::string& to, bool* exists = nullptr) override;
  bool sync_directory(const std::string& directory) override;
  bool is_regular_file(const std::string& path) override;
  std::optional<int64_t> file_mtime(const std::string& path) override;
  std::optional<FileIdentity> file_identity(const std::string& path) override;
  std::optional<FileStatus> file_status(const std::string& path) override;
  bool is_writable_directory(const std::string& path) override;

  bool list_directory(const std::string& directory, std::vector<DirectoryEntry>* entries) override;
  std::optional<std::string> current_directory() override;
  bool change_directory(const std::string& directory) override;
  // In posix_directory_lock.cpp.
  LockResult lock_directory(const std::string& directory, std::unique_ptr<DirectoryLock>* lock) override;

  void watch_stop_signals() override;
  int stop_signal() override;
  void hold_signals() override;
  void release_signals() override;
  void begin_stop_cleanup() override;
  void end_by_signal(int number) override;
  std::string signal_name(int number) override;
  long process_id() override;

  uint64_t free_memory() override;
  std::optional<std::string> environment(const std::string& name) override;

  int run_program(const std::string& path, const std::vector<std::string>& args) override;

  void console_write(std::string_view text) override;
  KeyState key_state() override;
  int read_key() override;
  void sound(int frequency) override;
  void silence() override;
  void begin_key_input() override;
  void end_key_input() override;

  bool screen_available() override;
  bool screen_is_mono() override;
  void screen_save(int left, int top, int right, int bottom) override;
  void screen_restore() override;
  void screen_write(int column, int row, std::string_view text, int foreground, int background) override;
  void screen_cursor(int column, int row) override;
  bool screen_lines_only() override;
  void screen_print(std::string_view text) override;

 private:
  // Next input byte, waiting up to timeout_ms (-1: forever); -1 when none came,
  // -2 at end of input.
  int next_input_byte(int timeout_ms);
  // Being nested, it can use private members such as next_input_byte() and pending_input_.
  class InputBytes;

  // Terminal::wait_for_input() polls descriptor 0 and cannot see bytes already taken from it, so
  // these have to be used up before waiting; otherwise a key already here would sit until the next
  // one arrives.
  std::string pending_input_;  // bytes read ahead of read_key()
  // At end of input poll() keeps reporting the descriptor as ready, so a wait returning 1 does not
  // promise a byte; only the read itself tells.
  bool input_ended_ = false;
  Terminal terminal_;
  bool sounding_ = false;  // a tone is on: one bell for a run of tones
};

}  // namespace torvex
