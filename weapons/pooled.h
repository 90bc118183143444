// Class-wide allocation from one of the program's block pools: the frequent bullets and sparks take a block
// when built and give it back when deleted. A class too large for its pool's blocks does not compile.
#pragma once

#include <cstddef>
#include <new>

#include "base/block_pool.h"

namespace karvossa {

template <BlockPool& (*Pool)()>
struct PooledIn {
  static void* operator new(std::size_t size) {
    if (size > Pool().blockSize()) throw std::bad_alloc();
    return Pool().allocate();
  }
  static void operator delete(void* block) { Pool().free(block); }
};

}  // namespace karvossa
