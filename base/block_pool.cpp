/*
 * Hands out equal blocks from a linked list threaded through the free blocks themselves. allocate
 * pops the head and adds a chunk only when the list is empty; free pushes the block back, so the
 * last one freed is the next one given. releaseAll drops the chunks without running destructors
 * for objects still in them.
 */
#include "base/block_pool.h"

#include <new>

#include "base/global_order.h"

namespace karvossa {

namespace {
// For example, 20 rounded to 16 is 35 / 16 * 16 = 32. The multiple must not be zero.
size_t roundUp(size_t value, size_t multiple) { return (value + multiple - 1) / multiple * multiple; }
}  // namespace

// A block size that is a multiple of the alignment keeps every block in a chunk aligned.
// blockSize_ is initialised before alignment_, so it works out the raised alignment itself instead
// of reading the member.
BlockPool::BlockPool(size_t blockSize, uint32_t blocksPerChunk, size_t alignment)
    : blockSize_(roundUp(blockSize < sizeof(FreeBlock) ? sizeof(FreeBlock) : blockSize,
                         alignment < alignof(FreeBlock) ? alignof(FreeBlock) : alignment)),
      alignment_(alignment < alignof(FreeBlock) ? alignof(FreeBlock) : alignment),
      blocksPerChunk_(blocksPerChunk) {}

BlockPool::~BlockPool() { releaseAll(); }

void* BlockPool::allocate() {
  if (!freeList_) {
    auto* chunk =
        static_cast<unsigned char*>(::operator new(blockSize_* blocksPerChunk_, std::align_val_t(alignment_)));
    // The chunk is not recorded yet, so if the vector cannot grow it must be freed here or it
    // would leak.
    try {
      chunks_.push_back(chunk);
    } catch (...) {
      ::operator delete(chunk, std::align_val_t(alignment_));
      throw;
    }
    for (uint32_t i = 0; i < blocksPerChunk_; ++i) {
      auto* block = reinterpret_cast<FreeBlock*>(chunk + i * blockSize_);
      // Links the blocks in address order; the last one ends the list.
      block->next = i + 1 < blocksPerChunk_ ? reinterpret_cast<FreeBlock*>(chunk + (i + 1) * blockSize_) : nullptr;
    }
    freeList_ = reinterpret_cast<FreeBlock*>(chunk);
  }
  ++liveCount_;
  FreeBlock* block = freeList_;
  freeList_ = block->next;
  return block;
}

void BlockPool::free(void* block) {
  auto* freed = static_cast<FreeBlock*>(block);
  // The link overwrites the first bytes of the block, so its object must already be destroyed.
  freed->next = freeList_;
  freeList_ = freed;
  --liveCount_;
}

void BlockPool::releaseAll() {
  // Memory from the aligned operator new must be deleted with the same alignment.
  for (void* chunk : chunks_) ::operator delete(chunk, std::align_val_t(alignment_));
  chunks_.clear();
  freeList_ = nullptr;
  liveCount_ = 0;
}

// Built before, and so destroyed after, every other global (base/global_order.h): a global may return blocks in its
// destructor.
namespace {

// Without a priority, the construction order of globals in different source files is unspecified.
[[gnu::init_priority(global_order::kBlockPools)]] BlockPool handles(kHandleBlockSize);
[[gnu::init_priority(global_order::kBlockPools)]] BlockPool voices(kVoiceBlockSize);
[[gnu::init_priority(global_order::kBlockPools)]] BlockPool bolts(kBoltBlockSize);
[[gnu::init_priority(global_order::kBlockPools)]] BlockPool shells(kShellBlockSize);
[[gnu::init_priority(global_order::kBlockPools)]] BlockPool sparks(kSparkBlockSize);
[[gnu::init_priority(global_order::kBlockPools)]] BlockPool homings(kHomingBlockSize);

}  // namespace

BlockPool& handlePool() { return handles; }
BlockPool& voicePool() { return voices; }
BlockPool& boltPool() { return bolts; }
BlockPool& shellPool() { return shells; }
BlockPool& sparkPool() { return sparks; }
BlockPool& homingPool() { return homings; }

}  // namespace karvossa
