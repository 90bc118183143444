/*
 * Opens a path for reading only if it proves to be a regular file, and reads such files whole into
 * memory; the check runs on the open descriptor, so what was checked is also what is read.
 */
#include "core/regular_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

namespace karvossa {

int openRegularFile(const std::string& path) {
  // Not waiting makes no difference to reading a regular file, which is all that is kept open.
  const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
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

bool readRegularFile(const std::string& path, std::vector<std::uint8_t>& bytes) {
  bytes.clear();
  const int fd = openRegularFile(path);
  if (fd < 0) return false;
  std::uint8_t buffer[16384];
  ssize_t count = 0;
  while ((count = ::read(fd, buffer, sizeof buffer)) > 0) bytes.insert(bytes.end(), buffer, buffer + count);
  const int cause = errno;
  ::close(fd);
  // A count of 0 is the end of the file, so an empty file succeeds; an error discards the part
  // already read.
  if (count == 0) return true;
  bytes.clear();
  errno = cause;
  return false;
}

}  // namespace karvossa
