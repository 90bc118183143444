/*
 * Serves reads from a byte span, clipped to what is left, and latches any shortfall.
 */
#include "base/memory_reader.h"

#include <algorithm>
#include <cstring>

namespace karvossa {

std::size_t MemoryReader::read(void* destination, std::size_t count) {
  const std::size_t available = std::min(count, bytes_.size() - at_);
  if (available < count) ranShort_ = true;
  // An empty span may hold a null pointer, which memcpy must not receive.
  if (available > 0) std::memcpy(destination, bytes_.data() + at_, available);
  at_ += available;
  return available;
}

}  // namespace karvossa
