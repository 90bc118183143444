#include "audio/memory_cursor.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace karvossa {

size_t memoryRead(void* destination, size_t itemSize, size_t itemCount, void* data) {
  auto* cursor = static_cast<MemoryCursor*>(data);
  if (itemSize == 0 || cursor->position == nullptr || cursor->position >= cursor->end) return 0;
  const size_t left = static_cast<size_t>(cursor->end - cursor->position);
  const size_t items = std::min(itemCount, left / itemSize);
  std::memcpy(destination, cursor->position, items * itemSize);
  cursor->position += items * itemSize;
  return items;
}

int memorySeek(void* data, ogg_int64_t offset, int origin) {
  auto* cursor = static_cast<MemoryCursor*>(data);
  const uint8_t* base = nullptr;
  switch (origin) {
    case SEEK_SET:
      base = cursor->begin;
      break;
    case SEEK_CUR:
      base = cursor->position;
      break;
    case SEEK_END:
      base = cursor->end;
      break;
    default:
      return -1;
  }
  if (base == nullptr) return -1;
  const ogg_int64_t target = (base - cursor->begin) + offset;
  if (target < 0 || target > cursor->end - cursor->begin) return -1;
  cursor->position = cursor->begin + target;
  return 0;
}

int memoryClose(void* data) {
  static_cast<MemoryCursor*>(data)->position = nullptr;
  return 0;
}

long memoryTell(void* data) {
  const auto* cursor = static_cast<MemoryCursor*>(data);
  return cursor->position ? static_cast<long>(cursor->position - cursor->begin) : -1;
}

}  // namespace karvossa
