#include "base/block_pool.h"

#include <new>

namespace karvossa {

namespace {
size_t roundUp(size_t value, size_t multiple) { return (value + multiple - 1) / multiple * multiple; }
}  // namespace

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
    try {
      chunks_.push_back(chunk);
    } catch (...) {
      ::operator delete(chunk, std::align_val_t(alignment_));
      throw;
    }
    for (uint32_t i = 0; i < blocksPerChunk_; ++i) {
      auto* block = reinterpret_cast<FreeBlock*>(chunk + i * blockSize_);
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
  freed->next = freeList_;
  freeList_ = freed;
  --liveCount_;
}

void BlockPool::releaseAll() {
  for (void* chunk : chunks_) ::operator delete(chunk, std::align_val_t(alignment_));
  chunks_.clear();
  freeList_ = nullptr;
  liveCount_ = 0;
}

// Function-local statics: built on first use. A global that returns blocks in its destructor touches its pool in
// its constructor, so the pool is built first and destroyed after it.
BlockPool& handlePool() {
  static BlockPool pool(kHandleBlockSize);
  return pool;
}
BlockPool& voicePool() {
  static BlockPool pool(kVoiceBlockSize);
  return pool;
}
BlockPool& boltPool() {
  static BlockPool pool(kBoltBlockSize);
  return pool;
}
BlockPool& shellPool() {
  static BlockPool pool(kShellBlockSize);
  return pool;
}
BlockPool& sparkPool() {
  static BlockPool pool(kSparkBlockSize);
  return pool;
}
BlockPool& homingPool() {
  static BlockPool pool(kHomingBlockSize);
  return pool;
}

}  // namespace karvossa
