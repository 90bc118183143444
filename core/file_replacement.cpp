#include "core/file_replacement.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>

#include "base/regular_file.h"

namespace karvossa {

void (*replacementStepHook)(ReplacementStep step) = nullptr;

namespace {

void reach(ReplacementStep step) {
  if (replacementStepHook != nullptr) replacementStepHook(step);
}

bool writeAll(int fd, const std::uint8_t* bytes, std::size_t count) {
  while (count > 0) {
    const ssize_t written = ::write(fd, bytes, count);
    if (written <= 0) return false;
    bytes += written;
    count -= static_cast<std::size_t>(written);
  }
  return true;
}

// Writes the temporary file; `created` tells whether the path now holds a file of ours, which a failed save
// removes (whatever stood there before and could not be opened, a pipe, a device or a second name of another
// file among them, is left alone).
bool writeTemporary(const std::string& temporary, std::span<const std::uint8_t> bytes, bool& created) {
  int fd = openRegularFile(temporary, O_WRONLY | O_CREAT | O_NOFOLLOW, 0644);
  struct stat info {};
  if (fd >= 0 && (::fstat(fd, &info) != 0 || info.st_nlink != 1)) {
    ::close(fd);
    fd = -1;
    errno = EMLINK;
  }
  created = fd >= 0;
  if (fd < 0) return false;
  reach(ReplacementStep::TemporaryOpened);
  const std::size_t half = bytes.size() / 2;
  bool written = ::ftruncate(fd, 0) == 0 && writeAll(fd, bytes.data(), half);
  if (written) reach(ReplacementStep::HalfWritten);
  written = written && writeAll(fd, bytes.data() + half, bytes.size() - half) && ::fsync(fd) == 0;
  return ::close(fd) == 0 && written;
}

}  // namespace

bool replaceFile(const std::string& path, std::span<const std::uint8_t> bytes) {
  const std::string temporary = path + ".tmp";
  bool created = false;
  const auto giveUp = [&temporary, &created] {
    const int cause = errno;
    if (created) ::unlink(temporary.c_str());
    errno = cause;
    return false;
  };
  if (!writeTemporary(temporary, bytes, created)) return giveUp();
  reach(ReplacementStep::Written);
  if (std::rename(temporary.c_str(), path.c_str()) != 0) return giveUp();
  return true;
}

}  // namespace karvossa
