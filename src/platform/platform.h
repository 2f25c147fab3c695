// The one interface through which TORVEX reaches the operating system.
// main() installs the POSIX implementation; tests install a fake with a fixed
// clock, scripted keys, a captured console and a chosen free-memory figure.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace torvex {

// A broken-down local time. month is 1..12, weekday 0..6 from Sunday,
// year_day 0..365 (0 for 1 January). valid is false when the conversion failed.
struct LocalTime {
  int year = 0;
  int month = 0;
  int day = 0;
  int weekday = 0;
  int year_day = 0;
  int hour = 0;
  int minute = 0;
  int second = 0;
  bool valid = false;
};

// One plain file found by a directory listing.
struct DirectoryEntry {
  std::string name;     // without directory
  int64_t mtime = 0;    // modification time, seconds since the epoch
};

// Which file a path leads to: two paths name the same file exactly when
// their identities are equal (links and "." or ".." steps followed).
struct FileIdentity {
  uint64_t device = 0;
  uint64_t inode = 0;
  bool operator==(const FileIdentity&) const = default;
};

// What a path leads to, in enough detail to tell that a file was replaced,
// cut or rewritten: its identity, size and modification time to the
// nanosecond, and whether it is a directory.
struct FileStatus {
  FileIdentity identity;
  int64_t size = 0;
  int64_t mtime_seconds = 0;
  int64_t mtime_nanoseconds = 0;
  bool directory = false;
  bool operator==(const FileStatus&) const = default;
};

enum class OpenMode {
  read,        // existing file, reading
  write,       // created or truncated, writing
  append,      // created if missing, writing at the end
  write_read,  // created or truncated, reading and writing ("w+")
  create_new,  // created for writing; fails when the file already exists
};

// An open file of bytes. No text translation happens here (see TextFile).
class RawFile {
 public:
  virtual ~RawFile() = default;
  // Reads up to size bytes; returns the count read, 0 at end of file, -1 on error.
  virtual long read(char* buffer, size_t size) = 0;
  // Writes all bytes; false on any failure (disk full, I/O error).
  virtual bool write(const char* data, size_t size) = 0;
  // Moves to a byte offset from the start; false on failure.
  virtual bool seek(int64_t offset) = 0;
  // The current byte offset, or -1 on failure.
  virtual int64_t tell() = 0;
  // Cuts the file to the given length; false on failure.
  virtual bool truncate(int64_t length) = 0;
  // Writes the file's data through to the disk (fsync); false on failure.
  virtual bool sync() = 0;
  // Flushes and closes; false when data could not be written. Safe to call twice.
  virtual bool close() = 0;
};

// Extended keys are delivered as kExtendedKey + the PC keyboard's scan code,
// keys that carry a character as that character (0..255).
constexpr int kExtendedKey = 0x100;
constexpr int kKeyUp = kExtendedKey + 72;
constexpr int kKeyDown = kExtendedKey + 80;
constexpr int kKeyLeft = kExtendedKey + 75;
constexpr int kKeyRight = kExtendedKey + 77;
constexpr int kKeyHome = kExtendedKey + 71;
constexpr int kKeyEnd = kExtendedKey + 79;
constexpr int kKeyInsert = kExtendedKey + 82;
constexpr int kKeyDelete = kExtendedKey + 83;
constexpr int kKeyEnter = 13;
constexpr int kKeyEscape = 27;
constexpr int kKeyBackspace = 8;

// An exclusive advisory lock on a directory, held while this object lives
// and never longer than the process.
class DirectoryLock {
 public:
  virtual ~DirectoryLock() = default;
};

enum class LockResult {
  locked,      // the lock is held
  busy,        // another process holds it
  not_locked,  // the directory cannot be opened or locked
};

// Thrown at the next line read or written (or key waited for) once a stop
// signal (SIGTERM, SIGINT, SIGHUP, SIGQUIT) has arrived; the program entry
// catches it, cleans up and ends the process by that signal.
struct StopSignal {
  int number;
};

enum class KeyState {
  none,     // no key yet
  waiting,  // a key can be read at once
  ended,    // no key can ever come (end of non-terminal input)
};

class Platform {
 public:
  virtual ~Platform() = default;

  // --- Clock and calendar ---
  // Seconds since the epoch.
  virtual int64_t now() = 0;
  // Local time of a clock value (TZ honoured).
  virtual LocalTime local_time(int64_t seconds) = 0;
  // Waits the given milliseconds.
  virtual void delay_ms(int milliseconds) = 0;

  // --- Files ---
  // Opens a file; nullptr when it cannot be opened (also for a directory). A
  // file opened for reading must be a regular file: a FIFO or a device is
  // refused, and the open does not wait for a FIFO's writer.
  virtual std::unique_ptr<RawFile> open_file(const std::string& path, OpenMode mode) = 0;
  // Deletes a file; false when it failed. *missing (when given) tells whether
  // the failure was that the file did not exist.
  virtual bool remove_file(const std::string& path, bool* missing = nullptr) = 0;
  // Renames a file; false when it failed. Replaces an existing target as POSIX does.
  virtual bool rename_file(const std::string& from, const std::string& to) = 0;
  // Gives the file from a second name, to (a hard link); never replaces an
  // existing to. False when it failed; *unsupported (when given) tells that
  // the file system has no hard links, so a copy must do.
  virtual bool link_file(const std::string& from, const std::string& to, bool* unsupported = nullptr) = 0;
  // Renames a file unless to exists; false when it failed. *exists (when
  // given) tells that the failure was an existing to.
  virtual bool rename_without_replacing(const std::string& from, const std::string& to, bool* exists = nullptr) = 0;
  // Writes a directory's entries (the renames and links made in it) through
  // to the disk. An empty text is the current directory.
  virtual bool sync_directory(const std::string& directory) = 0;
  // True when path names an existing regular file.
  virtual bool is_regular_file(const std::string& path) = 0;
  // Modification time of a file; nullopt when it cannot be read.
  virtual std::optional<int64_t> file_mtime(const std::string& path) = 0;
  // The identity of the file a path leads to; nullopt when there is none.
  virtual std::optional<FileIdentity> file_identity(const std::string& path) = 0;
  // The status of the file or directory a path leads to (links followed);
  // nullopt when there is none.
  virtual std::optional<FileStatus> file_status(const std::string& path) = 0;
  // True when path names an existing directory that files can be created in.
  virtual bool is_writable_directory(const std::string& path) = 0;

  // --- Directories ---
  // Regular files of a directory whose names do not begin with ".", in the
  // order the system returns them. An empty directory text is the current one.
  // False when the directory cannot be read.
  virtual bool list_directory(const std::string& directory, std::vector<DirectoryEntry>* entries) = 0;
  // The current working directory; nullopt when it cannot be read.
  virtual std::optional<std::string> current_directory() = 0;
  // Changes the working directory; false on failure.
  virtual bool change_directory(const std::string& directory) = 0;
  // Takes an exclusive advisory lock on a directory without waiting; *lock
  // holds it when the result is locked. Child programs do not inherit it.
  virtual LockResult lock_directory(const std::string& directory, std::unique_ptr<DirectoryLock>* lock) = 0;

  // --- Stop signals ---
  // From now on the stop signals are noted instead of ending the process.
  virtual void watch_stop_signals() = 0;
  // The number of the stop signal that arrived, 0 while none has (and
  // after the clean-up has begun).
  virtual int stop_signal() = 0;
  // Throws StopSignal when a stop signal has arrived.
  void check_stop() {
    if (int number = stop_signal()) throw StopSignal{number};
  }
  // Between these calls stop signals wait, so that a rename and the sync
  // of its directory are never cut apart. Calls nest.
  virtual void hold_signals() = 0;
  virtual void release_signals() = 0;
  // The run cleans up after a stop signal: no StopSignal is thrown any more,
  // and a second stop signal ends the process at once.
  virtual void begin_stop_cleanup() = 0;
  // Ends the process by the signal, the terminal put back first, as a shell
  // expects of a program stopped by it. Returns only where the process must
  // go on (a test).
  virtual void end_by_signal(int number) = 0;
  // The name of a stop signal, such as "SIGTERM".
  virtual std::string signal_name(int number) = 0;
  // The process id, for temporary names in directories other programs share.
  virtual long process_id() = 0;

  // --- Memory and environment ---
  // Bytes of memory available to the program.
  virtual uint64_t free_memory() = 0;
  // Value of an environment variable; nullopt when it is not set.
  virtual std::optional<std::string> environment(const std::string& name) = 0;

  // --- Child programs ---
  // Runs a program by path (never through a shell) with the argument list
  // (args[0] is the program's own name) and waits for it. Returns its exit
  // status, or -1 when it cannot be started or did not exit normally. A stop
  // signal meanwhile is passed on to the program, which is waited for.
  virtual int run_program(const std::string& path, const std::vector<std::string>& args) = 0;

  // --- Console ---
  // Plain console output; bytes as given.
  virtual void console_write(std::string_view text) = 0;
  // Whether a key is waiting, none yet, or none can come.
  virtual KeyState key_state() = 0;
  // Reads one key (see the key constants); waits for it. -1 when none can come.
  virtual int read_key() = 0;
  // Speaker: a tone of a frequency until silence() is called.
  virtual void sound(int frequency) = 0;
  virtual void silence() = 0;
  // Between these calls keys are read one by one and not echoed (a terminal
  // leaves its line mode); calls nest, and every begin needs its end.
  virtual void begin_key_input() {}
  virtual void end_key_input() {}

  // --- Screen windows (the line editor) ---
  // True when a window can be drawn: the console is a screen (a terminal).
  virtual bool screen_available() = 0;
  // True when colours should not be used on this screen.
  virtual bool screen_is_mono() = 0;
  // Saves the screen cells of a rectangle (columns and rows from 1) and the
  // cursor, to be put back by the matching screen_restore().
  virtual void screen_save(int left, int top, int right, int bottom) = 0;
  virtual void screen_restore() = 0;
  // Writes text at a screen position in 16-colour console colours. Bytes from
  // 128 up are code page 437 characters.
  virtual void screen_write(int column, int row, std::string_view text, int foreground, int background) = 0;
  // Places the cursor.
  virtual void screen_cursor(int column, int row) = 0;
  // True when there is no window but a terminal that cannot place the cursor
  // (TERM dumb or unset): the line editor shows itself in plain lines there.
  virtual bool screen_lines_only() { return false; }
  // Writes plain lines where the operator sees them; bytes from 128 up as in console_write().
  virtual void screen_print(std::string_view text) { console_write(text); }
};

}  // namespace torvex
