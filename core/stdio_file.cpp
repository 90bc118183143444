/*
 * Opens regular files for reading through stdio and leaves the cause of a failed open or whole
 * read in errno. The size is taken once at the open; readWhole uses it to refuse a large file
 * early, yet still counts the bytes it really gets.
 */
#include "core/stdio_file.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "base/regular_file.h"
#include "core/file_paths.h"

namespace karvossa {

StdioFile::~StdioFile() { close(); }

bool StdioFile::open(std::string_view path) {
  close();
  if (path.empty()) {
    errno = ENOENT;
    return false;
  }
  const int fd = openRegularFile(toSlashes(path));
  if (fd < 0) return false;
  struct stat info {};
  // fdopen takes over the descriptor, so only the failure path below closes it directly.
  file_ = ::fstat(fd, &info) == 0 ? ::fdopen(fd, "rb") : nullptr;
  if (file_ == nullptr) {
    // Closing the descriptor may change errno, so the cause is saved across it.
    const int cause = errno;
    ::close(fd);
    errno = cause;
    return false;
  }
  size_ = static_cast<std::size_t>(info.st_size);
  return true;
}

int StdioFile::close() {
  size_ = 0;
  if (file_ == nullptr) return 0;
  const int result = std::fclose(file_);
  // Cleared so that the destructor or a second close does not close the handle again.
  file_ = nullptr;
  return result;
}

std::size_t StdioFile::read(void* destination, std::size_t count) {
  if (file_ == nullptr || count == 0) return 0;
  return std::fread(destination, 1, count, file_);
}

std::size_t StdioFile::position() {
  if (file_ == nullptr) return 0;
  const long at = std::ftell(file_);
  // ftell gives -1 on failure, which is reported as 0.
  return at > 0 ? static_cast<std::size_t>(at) : 0;
}

bool StdioFile::readWhole(std::vector<std::uint8_t>& bytes, std::size_t maxBytes) {
  bytes.clear();
  if (file_ == nullptr) {
    errno = EBADF;
    return false;
  }
  if (size_ > maxBytes) {
    errno = EFBIG;
    return false;
  }
  if (std::fseek(file_, 0, SEEK_SET) != 0) return false;
  bytes.reserve(size_);
  std::uint8_t block[16384];
  // One byte past the bound shows a file that grew since it was opened.
  while (bytes.size() <= maxBytes) {
    // With a bound of 100 this asks for at most 101 bytes; getting all 101 ends the loop and gives
    // EFBIG below.
    const std::size_t count = std::fread(block, 1, std::min(sizeof block, maxBytes + 1 - bytes.size()), file_);
    if (count == 0) break;
    bytes.insert(bytes.end(), block, block + count);
  }
  int cause = 0;
  if (bytes.size() > maxBytes) {
    cause = EFBIG;
  } else if (std::ferror(file_)) {
    cause = errno != 0 ? errno : EIO;
  }
  if (cause == 0) return true;
  bytes.clear();
  errno = cause;
  return false;
}

std::string readFailure(int cause, std::size_t maxBytes) {
  std::string reason = std::strerror(cause);
  if (cause == EFBIG) reason += " (over " + std::to_string(maxBytes) + " bytes)";
  return reason;
}

}  // namespace karvossa
