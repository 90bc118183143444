// Reads the binary chunk container shared by .model files and ship data files (layout: render/chunk_format.h).
// Chunks carry no length: each format's reader knows its records. open() leaves the file positioned right after
// the directory; a reader either seeks to each entry (seekTo) or reads the chunks back to back.
//
// open() fails (logging nothing) for a missing file, one shorter than the header, or a wrong header. The directory
// holds only the entries the file really contains: a count larger than the bytes after the header is cut to the whole
// entries present, which readers treat as the unknown tag 0 would be (never allocated, never read).
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

#include "core/resource_file.h"
#include "render/chunk_format.h"

namespace karvossa {

struct ChunkEntry {
  uint32_t tag = 0;
  uint32_t offset = 0;
};

class ChunkFile {
 public:
  ChunkFile() = default;
  ChunkFile(const ChunkFile&) = delete;
  ChunkFile& operator=(const ChunkFile&) = delete;

  // Opens the name through the search roots and archives and reads header and directory.
  bool open(std::string_view name);
  // The number of directory entries with this tag.
  int countChunks(uint32_t tag) const;
  // Positions the file at the entry's offset; false when the offset lies past the end of the file.
  bool seekTo(const ChunkEntry& entry);

  const std::vector<ChunkEntry>& directory() const { return directory_; }
  // The chunk count as the header states it (the directory may hold fewer, see above).
  uint32_t declaredCount() const { return declaredCount_; }
  ResourceFile& file() { return file_; }

 private:
  ResourceFile file_;
  uint32_t declaredCount_ = 0;
  std::vector<ChunkEntry> directory_;
};

}  // namespace karvossa
