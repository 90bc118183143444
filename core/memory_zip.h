// Opens a zip archive held in memory through minizip's I/O hooks, so archives need not be files on disk.
// The bytes are not copied: they must outlive the returned handle (close it with unzClose).
#pragma once

#include <unzip.h>

#include <cstdint>
#include <vector>

namespace karvossa {

// nullptr when the bytes are no readable zip.
unzFile openMemoryZip(const std::vector<std::uint8_t>& bytes);

}  // namespace karvossa
