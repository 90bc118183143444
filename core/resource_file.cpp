/*
 * Turns what resourceLocator finds into SDL read streams or whole byte buffers. A found resource
 * holds either a plain FILE or bytes in memory; streamOver picks the matching callbacks and hands
 * the data to the stream, whose close callback frees it. ResourceFile holds one such stream and
 * keeps the FILE beside it, so that positions in a plain file can go past the int that SDL's calls
 * use here.
 */
#include "core/resource_file.h"

#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstring>

#include "core/resource_locator.h"

namespace karvossa {

namespace {

struct MemoryStream {
  std::vector<std::uint8_t> bytes;
  std::size_t position = 0;
};

MemoryStream* memoryOf(SDL_RWops* stream) { return static_cast<MemoryStream*>(stream->hidden.unknown.data1); }
std::FILE* fileOf(SDL_RWops* stream) { return static_cast<std::FILE*>(stream->hidden.unknown.data1); }

int readOnlyWrite(SDL_RWops*, const void*, int, int) { return -1; }

int seekMemory(SDL_RWops* stream, int offset, int whence) {
  MemoryStream* memory = memoryOf(stream);
  long long base = 0;
  if (whence == RW_SEEK_CUR) base = static_cast<long long>(memory->position);
  if (whence == RW_SEEK_END) base = static_cast<long long>(memory->bytes.size());
  // Clamped, not refused: at 90 of 100 bytes, an offset of 20 lands on 100. readMemory relies on
  // the position staying within the bytes.
  const long long target = std::clamp(base + offset, 0LL, static_cast<long long>(memory->bytes.size()));
  memory->position = static_cast<std::size_t>(target);
  return static_cast<int>(target);
}

int readMemory(SDL_RWops* stream, void* destination, int size, int count) {
  MemoryStream* memory = memoryOf(stream);
  if (size <= 0 || count <= 0) return 0;
  const std::size_t left = memory->bytes.size() - memory->position;
  // Whole elements only: with 10 bytes left, a request for 5 elements of 4 gives 2, and the last 2
  // bytes stay unread.
  const std::size_t elements = std::min(static_cast<std::size_t>(count), left / static_cast<std::size_t>(size));
  const std::size_t byteCount = elements * static_cast<std::size_t>(size);
  if (byteCount > 0) std::memcpy(destination, memory->bytes.data() + memory->position, byteCount);
  memory->position += byteCount;
  return static_cast<int>(elements);
}

int seekFile(SDL_RWops* stream, int offset, int whence) {
  std::FILE* file = fileOf(stream);
  const int origin = whence == RW_SEEK_CUR ? SEEK_CUR : whence == RW_SEEK_END ? SEEK_END : SEEK_SET;
  if (std::fseek(file, offset, origin) != 0) return -1;
  const long at = std::ftell(file);
  // A position past INT_MAX does not fit the result and is reported as -1.
  return at > INT_MAX ? -1 : static_cast<int>(at);
}

int readFile(SDL_RWops* stream, void* destination, int size, int count) {
  if (size <= 0 || count <= 0) return 0;
  return static_cast<int>(
      std::fread(destination, static_cast<std::size_t>(size), static_cast<std::size_t>(count), fileOf(stream)));
}

int closeFile(SDL_RWops* stream) {
  const int result = std::fclose(fileOf(stream));
  SDL_FreeRW(stream);
  return result;
}

// Frees an archive entry's bytes together with the stream over them.
int closeMemoryRWops(SDL_RWops* stream) {
  delete memoryOf(stream);
  SDL_FreeRW(stream);
  return 0;
}

SDL_RWops* makeStream(void* data, int (*seek)(SDL_RWops*, int, int), int (*read)(SDL_RWops*, void*, int, int),
                      int (*close)(SDL_RWops*)) {
  SDL_RWops* stream = SDL_AllocRW();
  // The data stays with the caller on failure, which is why streamOver releases it only
  // afterwards.
  if (stream == nullptr) return nullptr;
  stream->seek = seek;
  stream->read = read;
  stream->write = readOnlyWrite;
  stream->close = close;
  stream->hidden.unknown.data1 = data;
  return stream;
}

SDL_RWops* streamOver(LocatedResource& found) {
  if (found.file) {
    SDL_RWops* stream = makeStream(found.file.get(), seekFile, readFile, closeFile);
    if (stream != nullptr) found.file.release();
    return stream;
  }
  auto memory = std::make_unique<MemoryStream>();
  memory->bytes = std::move(found.bytes);
  SDL_RWops* stream = makeStream(memory.get(), seekMemory, readMemory, closeMemoryRWops);
  if (stream != nullptr) memory.release();
  return stream;
}

std::size_t sizeOf(const LocatedResource& found) {
  if (!found.file) return found.bytes.size();
  struct stat info {};
  return ::fstat(::fileno(found.file.get()), &info) == 0 ? static_cast<std::size_t>(info.st_size) : 0;
}

}  // namespace

SDL_RWops* openResource(std::string_view name) {
  // true asks locate to log a name whose letter case differs from the disk; readWholeFile passes
  // false and stays quiet about it.
  std::optional<LocatedResource> found = resourceLocator.locate(name, true);
  return found ? streamOver(*found) : nullptr;
}

bool readWholeFile(std::string_view name, std::vector<std::uint8_t>& bytes) {
  std::optional<LocatedResource> found = resourceLocator.locate(name, false);
  if (!found) return false;
  if (!found->file) {
    bytes = std::move(found->bytes);
    return true;
  }
  std::FILE* file = found->file.get();
  bytes.clear();
  std::uint8_t block[65536];
  for (std::size_t count; (count = std::fread(block, 1, sizeof block, file)) > 0;) {
    bytes.insert(bytes.end(), block, block + count);
  }
  return true;
}

ResourceFile::~ResourceFile() { close(); }

bool ResourceFile::open(std::string_view name) {
  close();
  std::optional<LocatedResource> found = resourceLocator.locate(name, true);
  if (!found) return false;
  // Measured before it becomes a stream, whose positions are an int: a larger file would measure nothing.
  const std::size_t size = sizeOf(*found);
  // The size and this pointer are both taken first, because streamOver empties what was found. The
  // pointer is null for an archive entry.
  std::FILE* file = found->file.get();
  handle_ = streamOver(*found);
  if (handle_ == nullptr) {
    errno = ENOMEM;
    return false;
  }
  size_ = size;
  file_ = file;
  return true;
}

int ResourceFile::close() {
  if (handle_ == nullptr) return 0;
  const int result = SDL_RWclose(handle_);
  // The close callback has also closed the FILE, so file_ must go with the handle.
  handle_ = nullptr;
  file_ = nullptr;
  size_ = 0;
  return result;
}

std::size_t ResourceFile::read(void* destination, std::size_t count) {
  if (handle_ == nullptr || count == 0) return 0;
  // Elements of size 1 make the result a byte count; a request beyond INT_MAX is cut and comes
  // back short.
  const int got = SDL_RWread(handle_, destination, 1, static_cast<int>(std::min<std::size_t>(count, INT_MAX)));
  return got > 0 ? static_cast<std::size_t>(got) : 0;
}

std::size_t ResourceFile::size() { return size_; }

std::size_t ResourceFile::position() {
  if (handle_ == nullptr) return 0;
  // SDL_RWtell would go through seekFile and its int, so a plain file is asked directly; both
  // routes share one FILE and so one position.
  const long long at = file_ != nullptr ? ::ftello(file_) : SDL_RWtell(handle_);
  return at > 0 ? static_cast<std::size_t>(at) : 0;
}

bool ResourceFile::seek(std::size_t offset) {
  if (handle_ == nullptr) return false;
  if (file_ != nullptr) {
    // The bound keeps the cast to off_t from turning negative.
    return offset <= static_cast<std::size_t>(LLONG_MAX) && ::fseeko(file_, static_cast<off_t>(offset), SEEK_SET) == 0;
  }
  // seekMemory clamps, so 120 in a 100-byte entry returns 100, and the mismatch is the refusal.
  return offset <= INT_MAX && SDL_RWseek(handle_, static_cast<int>(offset), RW_SEEK_SET) == static_cast<int>(offset);
}

}  // namespace karvossa
