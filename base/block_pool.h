// Fixed-size block allocator: blocks come from chunks of 512, freed blocks go onto a free list for reuse, and
// chunks go back to the heap only when the whole pool is released. Blocks are raw memory: users construct and
// destroy their objects in them. Main thread only; double frees and foreign blocks are not detected.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace karvossa {

class BlockPool {
 public:
  // The block size is rounded up to a multiple of `alignment` (at least a pointer, which the free list keeps in
  // each free block).
  explicit BlockPool(size_t blockSize, uint32_t blocksPerChunk = 512, size_t alignment = alignof(std::max_align_t));
  ~BlockPool();
  BlockPool(const BlockPool&) = delete;
  BlockPool& operator=(const BlockPool&) = delete;

  // An uninitialised block; throws std::bad_alloc when no chunk can be had.
  void* allocate();
  void free(void* block);
  // Gives every chunk back; every block handed out becomes invalid.
  void releaseAll();

  size_t blockSize() const { return blockSize_; }
  uint32_t blocksPerChunk() const { return blocksPerChunk_; }
  int liveCount() const { return liveCount_; }
  size_t chunkCount() const { return chunks_.size(); }

 private:
  struct FreeBlock {
    FreeBlock* next;
  };

  size_t blockSize_;
  size_t alignment_;
  uint32_t blocksPerChunk_;
  std::vector<void*> chunks_;
  FreeBlock* freeList_ = nullptr;
  int liveCount_ = 0;
};

inline void returnToPool(void* block, BlockPool& pool) { pool.free(block); }

// Block sizes of the program-wide pools, for the 64-bit layouts of what they hold; each user checks
// sizeof(its type) against its constant with a static_assert.
inline constexpr size_t kHandleBlockSize = 32;
inline constexpr size_t kVoiceBlockSize = 128;
inline constexpr size_t kBoltBlockSize = 192;
inline constexpr size_t kShellBlockSize = 192;
inline constexpr size_t kSparkBlockSize = 128;
inline constexpr size_t kHomingBlockSize = 256;

// The program-wide pools, built before and destroyed after every other global (base/global_order.h), so a
// global may return blocks in its destructor.
BlockPool& handlePool();
BlockPool& voicePool();
BlockPool& boltPool();
BlockPool& shellPool();
BlockPool& sparkPool();
BlockPool& homingPool();

}  // namespace karvossa
