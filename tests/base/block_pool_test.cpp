/*
 * Checks a pool of fixed-size blocks: how sizes are rounded, when another chunk is added, in which
 * order freed blocks return, and what releaseAll resets.
 */
#include "base/block_pool.h"

#include <gtest/gtest.h>

#include <set>
#include <vector>

namespace karvossa {
namespace {

TEST(BlockPoolTest, BlockSizeRoundsToAlignmentAndHoldsALink) {
  struct Case {
    size_t requested, alignment, expected;
  };
  // Sizes go up to the next multiple of the alignment: 61 becomes 64 for 4 as well as 16, and 80
  // stays as it is.
  for (const Case& c :
       {Case{1, 8, 8}, Case{3, 8, 8}, Case{61, 4, 64}, Case{61, 16, 64}, Case{80, 16, 80}, Case{76, 16, 80}})
    EXPECT_EQ(BlockPool(c.requested, 512, c.alignment).blockSize(), c.expected) << c.requested;
}

TEST(BlockPoolTest, ChunksInAddressOrderAndReuse) {
  BlockPool pool(24);
  std::vector<char*> blocks;
  for (int i = 0; i < 512; ++i) blocks.push_back(static_cast<char*>(pool.allocate()));
  EXPECT_EQ(pool.chunkCount(), 1u);
  for (int i = 1; i < 512; ++i) ASSERT_EQ(blocks[i] - blocks[i - 1], static_cast<ptrdiff_t>(pool.blockSize()));
  EXPECT_EQ(pool.liveCount(), 512);

  // The first chunk is used up after 512 blocks, so this one opens a second.
  void* extra = pool.allocate();
  EXPECT_EQ(pool.chunkCount(), 2u);
  pool.free(blocks[100]);
  pool.free(blocks[7]);
  EXPECT_EQ(pool.allocate(), blocks[7]);  // the most recently freed block comes back first
  EXPECT_EQ(pool.allocate(), blocks[100]);
  EXPECT_EQ(pool.chunkCount(), 2u);
  returnToPool(extra, pool);
  EXPECT_EQ(pool.liveCount(), 512);
}

TEST(BlockPoolTest, ReleaseAllStartsFresh) {
  BlockPool pool(40, 4);
  // Nine blocks at four to a chunk need three chunks, the last holding one.
  for (int i = 0; i < 9; ++i) pool.allocate();
  EXPECT_EQ(pool.chunkCount(), 3u);
  pool.releaseAll();
  EXPECT_EQ(pool.chunkCount(), 0u);
  EXPECT_EQ(pool.liveCount(), 0);
  pool.allocate();
  EXPECT_EQ(pool.chunkCount(), 1u);
}

TEST(BlockPoolTest, BlocksAreAlignedAndDistinct) {
  BlockPool pool(36);
  std::set<void*> seen;
  // Enough blocks to span several chunks, so alignment is checked across chunk starts too.
  for (int i = 0; i < 1500; ++i) {
    void* p = pool.allocate();
    EXPECT_EQ(reinterpret_cast<uintptr_t>(p) % alignof(std::max_align_t), 0u);
    EXPECT_TRUE(seen.insert(p).second);
  }
}

}  // namespace
}  // namespace karvossa
