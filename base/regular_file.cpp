#include "base/regular_file.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

namespace karvossa {

int openRegularFile(const std::string& path, int flags, mode_t mode) {
  // Not waiting makes no difference to reading or writing a regular file, which is all that is kept open. A
  // truncation asked for does nothing to a pipe or a device either.
  const int fd = ::open(path.c_str(), flags | O_NONBLOCK | O_CLOEXEC, mode);
  if (fd < 0) return -1;
  struct stat info {};
  int cause = 0;
  if (::fstat(fd, &info) != 0) {
    cause = errno;
  } else if (S_ISDIR(info.st_mode)) {
    cause = EISDIR;
  } else if (!S_ISREG(info.st_mode)) {
    cause = ENXIO;
  }
  if (cause == 0) return fd;
  ::close(fd);
  errno = cause;
  return -1;
}

}  // namespace karvossa
