// A read position inside one block of bytes, with the four callbacks through which vorbisfile decodes a track
// held in memory (the cursor is their data source). A seek never leaves the block.
#pragma once

#include <vorbis/vorbisfile.h>

#include <cstddef>
#include <cstdint>

namespace karvossa {

struct MemoryCursor {
  const uint8_t* begin = nullptr;
  const uint8_t* end = nullptr;
  const uint8_t* position = nullptr;

  void attach(const uint8_t* first, const uint8_t* last) {
    begin = position = first;
    end = last;
  }
};

// Whole items only, none past the end; returns the items copied.
size_t memoryRead(void* destination, size_t itemSize, size_t itemCount, void* cursor);
// Origin 0 start, 1 current, 2 end; 0 on success, -1 (nothing moved) for a target outside the block or
// another origin.
int memorySeek(void* cursor, ogg_int64_t offset, int origin);
int memoryClose(void* cursor);
long memoryTell(void* cursor);

inline constexpr ov_callbacks kMemoryCallbacks = {memoryRead, memorySeek, memoryClose, memoryTell};

}  // namespace karvossa
