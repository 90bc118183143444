/*
 * Resolves a relative resource name to a plain file, a registered memory file or an entry of a zip
 * archive. locate walks the roots from the last added to the first; in each it tries memory, the
 * exact path, the path in other letter case, and then the archives named after the parent folders,
 * deepest first. findArchive keeps what it opened in archives_, and BoxArchive indexes its entries
 * when built and inflates one on request. An archive can itself lie in a memory file, which ties
 * its lifetime to those bytes.
 */
#include "core/resource_locator.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>

#include "base/global_order.h"
#include "base/regular_file.h"
#include "core/box_format.h"
#include "core/directory_iterator.h"
#include "core/file_paths.h"
#include "core/log.h"
#include "core/memory_zip.h"

namespace karvossa {

[[gnu::init_priority(global_order::kCoreServices)]] ResourceLocator resourceLocator;

namespace {

// Deflate expands a byte into at most about 1032; more than that (plus a little slack for tiny
// entries) cannot be a sound entry.
constexpr std::uint64_t kMaxInflateRatio = 1032;
constexpr std::uint64_t kInflateSlack = 1024;
constexpr std::size_t kInflateBlock = 65536;

// Nothing, with errno saying why, when the path holds no readable plain file.
std::unique_ptr<std::FILE, FileCloser> openPlainFile(const std::string& path) {
  const int fd = openRegularFile(path);
  if (fd < 0) return nullptr;
  // fdopen takes over the descriptor only on success, so a failure must close it here.
  std::unique_ptr<std::FILE, FileCloser> file(fdopen(fd, "rb"));
  if (!file) {
    const int cause = errno;
    ::close(fd);
    errno = cause;
  }
  return file;
}

// Inflates the open entry block by block into bytes; true when exactly the declared size came out.
bool inflateEntry(unzFile zip, std::uint64_t declaredSize, std::vector<std::uint8_t>& bytes) {
  bytes.clear();
  // The declared size is not proved yet, so at most one block is reserved up front.
  bytes.reserve(std::min<std::uint64_t>(declaredSize, kInflateBlock));
  std::uint8_t block[kInflateBlock];
  for (;;) {
    // Asking for one byte beyond the declared size shows an entry that holds more.
    const std::uint64_t wanted = std::min<std::uint64_t>(declaredSize - bytes.size() + 1, sizeof block);
    // At least 1 byte is wanted each time, so a result of 0 means the end of the entry.
    const int got = unzReadCurrentFile(zip, block, static_cast<unsigned>(wanted));
    if (got < 0) return false;
    if (got == 0) return bytes.size() == declaredSize;
    // With 100 declared and 100 held, one more byte is 1 > 0 and refused; this also keeps the
    // subtraction above from wrapping.
    if (static_cast<std::uint64_t>(got) > declaredSize - bytes.size()) return false;
    bytes.insert(bytes.end(), block, block + got);
  }
}

}  // namespace

bool isPlausibleEntry(const BoxEntry& entry, std::uint64_t archiveSize) {
  if (entry.uncompressedSize > INT_MAX || entry.compressedSize > archiveSize) return false;
  // Method 0 is stored without compression, so both sizes must agree.
  if (entry.compressionMethod == 0) return entry.uncompressedSize == entry.compressedSize;
  // 10 compressed bytes allow up to 10 * 1032 + 1024 = 11344.
  return entry.uncompressedSize <= entry.compressedSize * kMaxInflateRatio + kInflateSlack;
}

BoxArchive::BoxArchive(unzFile zip, std::string path, std::uint64_t fileSize)
    : zip_(zip), path_(std::move(path)), fileSize_(fileSize) {
  buildIndex();
}

BoxArchive::~BoxArchive() { unzClose(zip_); }

void BoxArchive::buildIndex() {
  for (int status = unzGoToFirstFile(zip_); status == UNZ_OK; status = unzGoToNextFile(zip_)) {
    BoxEntry entry;
    unz_file_info64 info{};
    // Zeroed and filled one byte short, so a longer name is cut at 1023 bytes and still ends in a
    // null.
    char name[1024] = {};
    if (unzGetFilePos64(zip_, &entry.position) != UNZ_OK ||
        unzGetCurrentFileInfo64(zip_, &info, name, sizeof name - 1, nullptr, 0, nullptr, 0) != UNZ_OK) {
      break;
    }
    entry.uncompressedSize = info.uncompressed_size;
    entry.compressedSize = info.compressed_size;
    entry.compressionMethod = static_cast<std::uint32_t>(info.compression_method);
    entry.crc = static_cast<std::uint32_t>(info.crc);
    entries_.insert_or_assign(toSlashes(name), entry);
  }
}

bool BoxArchive::readEntry(std::string_view name, std::vector<std::uint8_t>& bytes) {
  const auto found = entries_.find(name);
  if (found == entries_.end()) return false;
  BoxEntry entry = found->second;
  bool sound = isPlausibleEntry(entry, fileSize_) && unzGoToFilePos64(zip_, &entry.position) == UNZ_OK &&
               unzOpenCurrentFile(zip_) == UNZ_OK;
  if (sound) {
    // The close comes first in the condition below, so it runs even when inflating failed.
    const bool complete = inflateEntry(zip_, entry.uncompressedSize, bytes);
    // Closing checks the CRC once the whole declared size was read.
    sound = unzCloseCurrentFile(zip_) == UNZ_OK && complete;
  }
  // A damaged entry counts as absent: locate goes on to the next archive or root.
  if (!sound) {
    bytes.clear();
    log.error() << "Damaged entry \"" << name << "\" in resource file \"" << path_ << "\"" << std::endl;
  }
  return sound;
}

void ResourceLocator::addSearchRoot(std::string_view directory) {
  std::string root = toSlashes(directory);
  if (root.empty() || root.back() != '/') root += '/';
  // Adding a root again moves it to the end, where locate looks first.
  std::erase(roots_, root);
  roots_.push_back(std::move(root));
}

BoxArchive* ResourceLocator::findArchive(std::string_view path) {
  // A null here is an archive remembered as unreadable.
  if (const auto known = archives_.find(path); known != archives_.end()) return known->second.get();
  if (const auto memory = memoryFiles_.find(path); memory != memoryFiles_.end()) {
    return openArchive(path, openMemoryZip(memory->second), memory->second.size());
  }
  const std::string onDisk = findPathIgnoringCase(path);
  // Nothing is remembered for a missing archive, so one that appears later is found.
  if (onDisk.empty() || pathKind(onDisk) != FileEntry) return nullptr;
  // Only a regular file: opening a named pipe of that name would wait for ever.
  struct stat info {};
  unzFile zip = stat(onDisk.c_str(), &info) == 0 && S_ISREG(info.st_mode) ? unzOpen64(onDisk.c_str()) : nullptr;
  return openArchive(path, zip, static_cast<std::uint64_t>(info.st_size));
}

BoxArchive* ResourceLocator::openArchive(std::string_view path, unzFile zip, std::uint64_t fileSize) {
  auto& slot = archives_[std::string(path)];
  if (zip == nullptr) {
    // A file that is there but is no readable zip stays remembered as unusable, so the error line
    // comes once instead of on every lookup beneath it.
    log.error() << "Cannot read resource file \"" << path << "\"" << std::endl;
    return nullptr;
  }
  log.info() << "Opening resource file \"" << path << "\"" << std::endl;
  slot = std::make_unique<BoxArchive>(zip, std::string(path), fileSize);
  return slot.get();
}

std::optional<LocatedResource> ResourceLocator::locate(std::string_view name, bool reportCase) {
  if (name.empty()) {
    errno = ENOENT;
    return std::nullopt;
  }
  LocatedResource found;
  // The first reason other than ENOENT, kept because later lookups can overwrite errno.
  int unreadable = 0;
  for (auto root = roots_.rbegin(); root != roots_.rend(); ++root) {
    const std::string path = toSlashes(*root + std::string(name));
    if (const auto memory = memoryFiles_.find(path); memory != memoryFiles_.end()) {
      found.bytes = memory->second;
      return found;
    }
    found.file = openPlainFile(path);
    if (found.file) return found;
    if (errno != ENOENT && unreadable == 0) unreadable = errno;
    const std::string onDisk = findPathIgnoringCase(path);
    if (!onDisk.empty() && onDisk != path) found.file = openPlainFile(onDisk);
    if (found.file) {
      if (reportCase) log.error() << "Incorrect file name case: \"" << fullPath(path) << "\"" << std::endl;
      return found;
    }
    // For "data/a/b.png" under "data/" this is 4: k = 6 tries the archive of data/a with entry
    // b.png, then k = 4 tries that of data with a/b.png. Separators further left, inside the
    // root's own path, are not tried.
    const std::size_t rootSeparator = root->size() - 1;
    for (std::size_t k = path.rfind('/'); k != std::string::npos && k != 0 && k >= rootSeparator;
         k = path.rfind('/', k - 1)) {
      BoxArchive* archive = findArchive(path.substr(0, k) + kBoxExtension);
      if (archive != nullptr && archive->readEntry(std::string_view(path).substr(k + 1), found.bytes)) {
        return found;
      }
    }
  }
  errno = unreadable != 0 ? unreadable : ENOENT;
  return std::nullopt;
}

bool ResourceLocator::rootExists(std::string_view root) const {
  // Keys are sorted, so if any memory file lies under the root, this lands on the first; such a
  // root needs no folder on disk.
  const auto first = memoryFiles_.lower_bound(root);
  if (first != memoryFiles_.end() && first->first.starts_with(root)) return true;
  return pathKind(root) == DirectoryEntry;
}

void ResourceLocator::addMemoryFile(std::string_view path, std::vector<std::uint8_t> bytes) {
  const std::string key = toSlashes(path);
  // An archive over the old bytes still points at them, so it goes before they are replaced; the
  // next lookup opens the new ones.
  archives_.erase(key);
  memoryFiles_.insert_or_assign(key, std::move(bytes));
}

void ResourceLocator::clear() {
  roots_.clear();
  archives_.clear();
  memoryFiles_.clear();
}

void addSearchRoot(std::string_view directory) { resourceLocator.addSearchRoot(directory); }

}  // namespace karvossa
