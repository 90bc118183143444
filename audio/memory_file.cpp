#include "audio/memory_file.h"

#include <cstring>

#include "core/resource_file.h"

namespace karvossa {

namespace {

// Why the open file cannot be a track, from its size and first bytes; empty when it may be one. An empty file
// is no refusal: it holds no bytes, and the music stays silent.
std::string trackRefusal(ResourceFile& file, size_t length) {
  char magic[4] = {};
  const size_t got = file.read(magic, sizeof magic);
  // A file too large for the stream to measure has a size of 0 and bytes all the same.
  if (length > MemoryFile::kMaxBytes || (length == 0 && got > 0)) {
    return "larger than the " + std::to_string(MemoryFile::kMaxBytes) + " bytes a track may hold";
  }
  if (length == 0) return {};
  if (got != sizeof magic || std::memcmp(magic, "OggS", sizeof magic) != 0) return "not an Ogg file";
  return {};
}

}  // namespace

bool MemoryFile::load(const std::string& name, std::string* refusal) {
  ResourceFile file;
  if (!file.open(name)) return false;
  const size_t length = file.size();
  const std::string why = trackRefusal(file, length);
  if (!why.empty()) {
    if (refusal) *refusal = why;
    return false;
  }
  if (!file.seek(0)) return false;
  auto bytes = std::make_unique_for_overwrite<uint8_t[]>(length);
  if (file.read(bytes.get(), length) != length) return false;
  bytes_ = std::move(bytes);
  size_ = length;
  name_ = name;
  return true;
}

void MemoryFile::release() {
  bytes_.reset();
  size_ = 0;
  name_.clear();
}

}  // namespace karvossa
