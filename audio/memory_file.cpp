#include "audio/memory_file.h"

#include "core/resource_file.h"

namespace karvossa {

bool MemoryFile::load(const std::string& name) {
  ResourceFile file;
  if (!file.open(name)) return false;
  const size_t length = file.size();
  auto bytes = std::make_unique<uint8_t[]>(length);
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
