// The directory lock on POSIX: flock on the directory itself, so no lock
// file is left behind, and the lock goes with the process when it is killed.
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>

#include "platform/posix_platform.h"

namespace torvex {
namespace {

class PosixDirectoryLock : public DirectoryLock {
 public:
  explicit PosixDirectoryLock(int fd) : fd_(fd) {}
  ~PosixDirectoryLock() override { ::close(fd_); }  // closing gives the lock up
  PosixDirectoryLock(const PosixDirectoryLock&) = delete;
  PosixDirectoryLock& operator=(const PosixDirectoryLock&) = delete;

 private:
  int fd_;
};

}  // namespace

LockResult PosixPlatform::lock_directory(const std::string& directory, std::unique_ptr<DirectoryLock>* lock) {
  lock->reset();
  std::string path = directory.empty() ? std::string(".") : directory;
  // O_CLOEXEC: the converter and other children must not keep the lock.
  int fd = ::open(path.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return LockResult::not_locked;
  int result;
  do {
    result = ::flock(fd, LOCK_EX | LOCK_NB);
  } while (result != 0 && errno == EINTR);
  if (result != 0) {
    bool busy = errno == EWOULDBLOCK;
    ::close(fd);
    return busy ? LockResult::busy : LockResult::not_locked;
  }
  *lock = std::make_unique<PosixDirectoryLock>(fd);
  return LockResult::locked;
}

}  // namespace torvex
