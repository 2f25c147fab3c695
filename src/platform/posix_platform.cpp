/*
 * Carries out the platform interface with POSIX and Linux calls, reporting failed file and process
 * calls through return values. Key input has one path: next_input_byte serves the bytes in
 * pending_input_ first and then reads descriptor 0, and both key_state and read_key go through it,
 * so a byte taken by one and given back is seen by the other. Stop signals are noted, and delays
 * and key input turn them into a StopSignal through check_stop. Console and window calls are
 * passed on to terminal_.
 */
#include "platform/posix_platform.h"

#include <dirent.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>

#include "platform/key_reader.h"
#include "platform/stop_signals.h"
#include "platform/terminal_codes.h"

extern char** environ;

namespace torvex {
namespace {

// Owns one descriptor; fd_ is -1 once it is closed. The operations test for that first, so a late
// call cannot reach another file that has since been given the same number.
class PosixFile : public RawFile {
 public:
  explicit PosixFile(int fd) : fd_(fd) {}
  // The result of this close is lost, so a caller that must know whether its data was written
  // calls close() itself first.
  ~PosixFile() override { close(); }

  long read(char* buffer, size_t size) override {
    if (fd_ < 0) return -1;
    for (;;) {
      ssize_t n = ::read(fd_, buffer, size);
      // EINTR means that a signal came before any byte was read, so repeating the call loses
      // nothing.
      if (n < 0 && errno == EINTR) continue;
      return static_cast<long>(n);
    }
  }

  bool write(const char* data, size_t size) override {
    if (fd_ < 0) return false;
    // One call may take only part of the data: if 6 of 10 bytes go out, data moves on by 6 and 4
    // remain. After a failure the part already written stays in the file.
    while (size > 0) {
      ssize_t n = ::write(fd_, data, size);
      if (n < 0 && errno == EINTR) continue;
      // A count of 0 is a failure too, since repeating such a call might never end.
      if (n <= 0) return false;
      data += n;
      size -= static_cast<size_t>(n);
    }
    return true;
  }

  bool seek(int64_t offset) override {
    return fd_ >= 0 && ::lseek(fd_, static_cast<off_t>(offset), SEEK_SET) >= 0;
  }

  int64_t tell() override {
    if (fd_ < 0) return -1;
    return static_cast<int64_t>(::lseek(fd_, 0, SEEK_CUR));
  }

  bool truncate(int64_t length) override {
    return fd_ >= 0 && ::ftruncate(fd_, static_cast<off_t>(length)) == 0;
  }

  bool sync() override {
    if (fd_ < 0) return false;
    for (;;) {
      if (::fsync(fd_) == 0) return true;
      if (errno != EINTR) return false;
    }
  }

  bool close() override {
    if (fd_ < 0) return true;
    int result = ::close(fd_);
    // Cleared even when the close failed: Linux has released the number by then, and a second
    // close could hit a different file.
    fd_ = -1;
    return result == 0;
  }

 private:
  int fd_;
};

}  // namespace

PosixPlatform::PosixPlatform() = default;
PosixPlatform::~PosixPlatform() = default;

int64_t PosixPlatform::now() { return static_cast<int64_t>(::time(nullptr)); }

LocalTime PosixPlatform::local_time(int64_t seconds) {
  LocalTime result;
  time_t t = static_cast<time_t>(seconds);
  struct tm parts;
  // The result still has valid at false here.
  if (::localtime_r(&t, &parts) == nullptr) return result;
  // The C library counts years from 1900 and months from 0: 124 and 0 become 2024 and 1.
  result.year = parts.tm_year + 1900;
  result.month = parts.tm_mon + 1;
  result.day = parts.tm_mday;
  result.weekday = parts.tm_wday;
  result.year_day = parts.tm_yday;
  result.hour = parts.tm_hour;
  result.minute = parts.tm_min;
  result.second = parts.tm_sec;
  result.valid = true;
  return result;
}

void PosixPlatform::delay_ms(int milliseconds) {
  // Comes before the test for zero, so that even an empty delay notices a stop signal.
  check_stop();
  if (milliseconds <= 0) return;
  // 1500 ms become 1 second and 500000000 ns; nanosleep refuses a nanosecond part of a whole
  // second or more.
  struct timespec wait = {milliseconds / 1000, (milliseconds % 1000) * 1000000L};
  // An interrupted nanosleep stores the time left in wait, so the next round sleeps only the rest.
  // A stop signal leaves the loop by the exception.
  while (::nanosleep(&wait, &wait) != 0 && errno == EINTR) {
    check_stop();
  }
}

std::unique_ptr<RawFile> PosixPlatform::open_file(const std::string& path, OpenMode mode) {
  int flags = 0;
  switch (mode) {
    case OpenMode::read: flags = O_RDONLY; break;
    case OpenMode::write: flags = O_WRONLY | O_CREAT | O_TRUNC; break;
    case OpenMode::append: flags = O_WRONLY | O_CREAT | O_APPEND; break;
    case OpenMode::write_read: flags = O_RDWR | O_CREAT | O_TRUNC; break;
    // With O_EXCL the test for an existing file and the creation are one step, so two processes
    // cannot both create it.
    case OpenMode::create_new: flags = O_WRONLY | O_CREAT | O_EXCL; break;
  }
  // Inputs are opened without waiting, so that a FIFO named as one does not
  // hang the run in the open; anything but a regular file is then refused
  // (a FIFO or a device such as /dev/zero would be read for ever).
  const bool reading = mode == OpenMode::read;
  if (reading) flags |= O_NONBLOCK;
  // O_CLOEXEC keeps the descriptor out of the programs started by run_program; the umask still
  // narrows the 0666.
  int fd = ::open(path.c_str(), flags | O_CLOEXEC, 0666);
  if (fd < 0) return nullptr;
  struct stat info;
  // The type is taken from the open descriptor, not the path, so it describes the very file that
  // will be used.
  bool refused = ::fstat(fd, &info) != 0 || (reading ? !S_ISREG(info.st_mode) : S_ISDIR(info.st_mode));
  if (!refused && reading) {
    int status = ::fcntl(fd, F_GETFL);
    // Non-blocking mode was wanted for the open alone; reads then behave as usual.
    refused = status < 0 || ::fcntl(fd, F_SETFL, status & ~O_NONBLOCK) < 0;
  }
  if (refused) {
    ::close(fd);
    return nullptr;
  }
  return std::make_unique<PosixFile>(fd);
}

bool PosixPlatform::remove_file(const std::string& path, bool* missing) {
  bool ok = ::unlink(path.c_str()) == 0;
  // A successful call does not reset errno, so it is looked at only after a failure.
  if (missing) *missing = !ok && errno == ENOENT;
  return ok;
}

bool PosixPlatform::rename_file(const std::string& from, const std::string& to) {
  return ::rename(from.c_str(), to.c_str()) == 0;
}

bool PosixPlatform::link_file(const std::string& from, const std::string& to, bool* unsupported) {
  bool ok = ::link(from.c_str(), to.c_str()) == 0;
  // A file system without hard links (FAT, some network shares) says so
  // with one of these.
  if (unsupported) *unsupported = !ok && (errno == EPERM || errno == ENOTSUP || errno == EOPNOTSUPP || errno == ENOSYS);
  return ok;
}

bool PosixPlatform::rename_without_replacing(const std::string& from, const std::string& to, bool* exists) {
  if (exists) *exists = false;
  // The system tests for an existing target and renames in one step; a separate look beforehand
  // would leave a gap for another process.
  if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) return true;
  if (errno == EEXIST) {
    if (exists) *exists = true;
    return false;
  }
  // These two errors say that the flag or the call is not supported; any other is a real failure
  // and gets no second try. In the fallback the new name is made before the old one goes, so the
  // file is never without a name.
  if (errno != EINVAL && errno != ENOSYS) return false;
  // A file system without that rename: a link never replaces either.
  if (::link(from.c_str(), to.c_str()) != 0) {
    if (exists) *exists = errno == EEXIST;
    return false;
  }
  ::unlink(from.c_str());
  return true;
}

bool PosixPlatform::sync_directory(const std::string& directory) {
  int fd = ::open(directory.empty() ? "." : directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return false;
  int result;
  do {
    result = ::fsync(fd);
  } while (result != 0 && errno == EINTR);
  // Some file systems cannot sync a directory; their entries are as safe as they get.
  bool ok = result == 0 || errno == EINVAL || errno == ENOTSUP;
  ::close(fd);
  // The outcome was settled before the close, which may change errno.
  return ok;
}

bool PosixPlatform::is_regular_file(const std::string& path) {
  struct stat info;
  return ::stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

bool PosixPlatform::is_writable_directory(const std::string& path) {
  struct stat info;
  // Creating a file in a directory needs both write and search permission.
  return ::stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode) && ::access(path.c_str(), W_OK | X_OK) == 0;
}

std::optional<int64_t> PosixPlatform::file_mtime(const std::string& path) {
  struct stat info;
  if (::stat(path.c_str(), &info) != 0) return std::nullopt;
  return static_cast<int64_t>(info.st_mtime);
}

std::optional<FileIdentity> PosixPlatform::file_identity(const std::string& path) {
  struct stat info;
  if (::stat(path.c_str(), &info) != 0) return std::nullopt;
  return FileIdentity{static_cast<uint64_t>(info.st_dev), static_cast<uint64_t>(info.st_ino)};
}

std::optional<FileStatus> PosixPlatform::file_status(const std::string& path) {
  struct stat info;
  if (::stat(path.c_str(), &info) != 0) return std::nullopt;
  FileStatus status;
  status.identity = {static_cast<uint64_t>(info.st_dev), static_cast<uint64_t>(info.st_ino)};
  status.size = static_cast<int64_t>(info.st_size);
  status.mtime_seconds = static_cast<int64_t>(info.st_mtim.tv_sec);
  // The nanoseconds tell apart two changes made within the same second, where the file system
  // records them.
  status.mtime_nanoseconds = static_cast<int64_t>(info.st_mtim.tv_nsec);
  status.directory = S_ISDIR(info.st_mode);
  return status;
}

bool PosixPlatform::list_directory(const std::string& directory, std::vector<DirectoryEntry>* entries) {
  // Emptied first, so a directory that cannot be opened leaves no old entries behind.
  entries->clear();
  std::string dir = directory.empty() ? std::string(".") : directory;
  DIR* handle = ::opendir(dir.c_str());
  if (handle == nullptr) return false;
  // Each name is looked up relative to the open directory: no path to build
  // and no walk from the root for every entry.
  const int dir_fd = ::dirfd(handle);
  while (struct dirent* item = ::readdir(handle)) {
    if (item->d_name[0] == '.') continue;
    // What the directory entry already tells to be no plain file needs no look-up.
    if (item->d_type != DT_REG && item->d_type != DT_LNK && item->d_type != DT_UNKNOWN) continue;
    struct stat info;
    // The flags of 0 follow links: a link to a regular file is listed with the target's time,
    // while a dangling link, or a file deleted since the directory was read, is passed over.
    if (::fstatat(dir_fd, item->d_name, &info, 0) != 0 || !S_ISREG(info.st_mode)) continue;
    entries->push_back({item->d_name, static_cast<int64_t>(info.st_mtime)});
  }
  ::closedir(handle);
  return true;
}

std::optional<std::string> PosixPlatform::current_directory() {
  std::string buffer(4096, '\0');
  if (::getcwd(buffer.data(), buffer.size()) == nullptr) return std::nullopt;
  // Cuts the buffer at the terminating zero; otherwise the text would keep its full 4096 bytes. A
  // path that does not fit has already given nullopt.
  buffer.resize(std::strlen(buffer.c_str()));
  return buffer;
}

bool PosixPlatform::change_directory(const std::string& directory) {
  return ::chdir(directory.c_str()) == 0;
}

void PosixPlatform::watch_stop_signals() { install_stop_handlers(); }
int PosixPlatform::stop_signal() { return noted_stop_signal(); }
void PosixPlatform::hold_signals() { hold_stop_signals(); }
void PosixPlatform::release_signals() { release_stop_signals(); }
void PosixPlatform::begin_stop_cleanup() { begin_stop_cleanup_now(); }

void PosixPlatform::end_by_signal(int number) {
  // Death by a signal does not flush stdio, so buffered output goes out first, and the terminal is
  // put back while the process still can.
  std::fflush(stdout);
  terminal_.put_back();
  die_of_signal(number);
}

std::string PosixPlatform::signal_name(int number) { return name_of_signal(number); }
long PosixPlatform::process_id() { return static_cast<long>(::getpid()); }

uint64_t PosixPlatform::free_memory() {
  std::ifstream meminfo("/proc/meminfo");
  std::string key;
  uint64_t value = 0;
  std::string unit;
  // Reads lines such as "MemAvailable: 2048 kB" as three words each; the wanted one stands ahead
  // of the lines that have no unit.
  while (meminfo >> key >> value >> unit) {
    // The file counts in units of 1024 bytes, so 2048 gives 2097152.
    if (key == "MemAvailable:") return value * 1024;
  }
  // Without /proc, claim enough for the largest boss table.
  return 64u * 1024 * 1024;
}

std::optional<std::string> PosixPlatform::environment(const std::string& name) {
  const char* value = std::getenv(name.c_str());
  if (value == nullptr) return std::nullopt;
  return std::string(value);
}

int PosixPlatform::run_program(const std::string& path, const std::vector<std::string>& args) {
  // Keeps the program's earlier output ahead of what the child writes to the same place.
  std::fflush(stdout);
  std::vector<char*> argv;
  argv.reserve(args.size() + 1);
  // The pointers lead into args, which outlives the call; posix_spawn does not change the strings,
  // it only lacks const in its signature.
  for (const std::string& arg : args) argv.push_back(const_cast<char*>(arg.c_str()));
  argv.push_back(nullptr);
  pid_t child;
  // The path is used as given, without a search through PATH, and the child gets this program's
  // environment.
  if (::posix_spawn(&child, path.c_str(), nullptr, nullptr, argv.data(), environ) != 0) return -1;
  int status = 0;
  bool passed_on = false;
  while (::waitpid(child, &status, 0) < 0) {
    if (errno != EINTR) return -1;
    // The converter is stopped by the same signal, and waited for.
    if (int number = noted_stop_signal(); number != 0 && !passed_on) {
      ::kill(child, number);
      // The noted number stays set, so without this flag each further interruption would send the
      // signal again.
      passed_on = true;
    }
  }
  // A child ended by a signal has no exit status and gives -1, like one that could not be started.
  if (!WIFEXITED(status)) return -1;
  return WEXITSTATUS(status);
}

void PosixPlatform::console_write(std::string_view text) { terminal_.write_console(text); }

// Gives a byte as 0 to 255, -1 when none came in time and -2 at the end of input; these must match
// kNoByteYet and kNoMoreBytes of KeyBytes.
int PosixPlatform::next_input_byte(int timeout_ms) {
  if (!pending_input_.empty()) {
    // Without the unsigned step a byte such as 0xFF could come out as -1 and pass for "no byte
    // yet".
    unsigned char c = static_cast<unsigned char>(pending_input_.front());
    pending_input_.erase(0, 1);
    return c;
  }
  if (input_ended_) return -2;
  int ready = terminal_.wait_for_input(timeout_ms);
  check_stop();
  if (ready == 0) return -1;
  unsigned char c;
  ssize_t n;
  do {
    n = ::read(0, &c, 1);
    if (n < 0 && errno == EINTR) check_stop();
  } while (n < 0 && errno == EINTR);
  if (n <= 0) {
    // A read error counts as the end too. The flag is never cleared here, so later calls answer -2
    // without touching the input, once any pending bytes are used up.
    input_ended_ = true;
    return -2;
  }
  return c;
}

KeyState PosixPlatform::key_state() {
  if (!pending_input_.empty()) return KeyState::waiting;
  // Looking for a key without waiting means taking its first byte, which is then put back for
  // read_key. A waiting key may be incomplete, so read_key can still wait briefly for the rest of
  // a sequence.
  int c = next_input_byte(0);
  if (c == -2) return KeyState::ended;
  if (c == -1) return KeyState::none;
  pending_input_.insert(pending_input_.begin(), static_cast<char>(c));
  return KeyState::waiting;
}

// The input bytes as the key reader takes them.
class PosixPlatform::InputBytes : public KeyBytes {
 public:
  explicit InputBytes(PosixPlatform& platform) : platform_(platform) {}
  int next_byte(int timeout_ms) override { return platform_.next_input_byte(timeout_ms); }
  void unread(unsigned char byte) override {
    // Goes in at the front, so the byte given back last is read first. It is kept in the platform,
    // not in this object, which lasts for one read_key call only.
    platform_.pending_input_.insert(platform_.pending_input_.begin(), static_cast<char>(byte));
  }

 private:
  PosixPlatform& platform_;
};

int PosixPlatform::read_key() {
  InputBytes bytes(*this);
  return read_key_from(bytes, {.terminal = terminal_.input_is_terminal(), .utf8 = terminal_.is_utf8()});
}

void PosixPlatform::sound(int frequency) {
  // A terminal has no tones: one bell for each run of tones.
  if (frequency > 0 && !sounding_) terminal_.bell();
  // Tones of 440 and 880 in a row ring once; after silence() or a frequency of 0 the next tone
  // rings again.
  sounding_ = frequency > 0;
}

void PosixPlatform::silence() { sounding_ = false; }

void PosixPlatform::begin_key_input() { terminal_.begin_raw_input(); }
void PosixPlatform::end_key_input() { terminal_.end_raw_input(); }

bool PosixPlatform::screen_available() { return terminal_.window_possible(); }
bool PosixPlatform::screen_is_mono() { return !terminal_.has_colours(); }
// Only the right and bottom edges are passed on; left and top have no effect here.
void PosixPlatform::screen_save(int, int, int right, int bottom) { terminal_.open_window(right, bottom); }
void PosixPlatform::screen_restore() { terminal_.close_window(); }

void PosixPlatform::screen_write(int column, int row, std::string_view text, int foreground, int background) {
  terminal_.write_cells(column, row, text, foreground, background);
}

void PosixPlatform::screen_cursor(int column, int row) { terminal_.place_cursor(column, row); }

bool PosixPlatform::screen_lines_only() { return terminal_.lines_only(); }
void PosixPlatform::screen_print(std::string_view text) { terminal_.write_screen_lines(text); }

}  // namespace torvex
