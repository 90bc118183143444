#include "render/driver_memory.h"

#include <malloc.h>

namespace karvossa {

void keepDriverScratchMemory() {
  // Blocks up to 32 MB come from the heap, and up to 64 MB of freed heap stays with the process.
  mallopt(M_MMAP_THRESHOLD, 32 << 20);
  mallopt(M_TRIM_THRESHOLD, 64 << 20);
}

}  // namespace karvossa
