/*
 * Lays out the archive in one pass, each string behind its own u32 byte length, so an empty title
 * or text still keeps its place.
 */
#include "tools/datakit/formats/archive_writer.h"

#include "tools/datakit/formats/byte_writer.h"

namespace karvossa {

std::vector<uint8_t> writeArchiveFile(const std::vector<ArchiveFileEntry>& entries) {
  ByteWriter out;
  out.u32(0);
  out.u32(static_cast<uint32_t>(entries.size()));
  for (const ArchiveFileEntry& entry : entries) {
    out.string32(entry.title);
    out.string32(entry.text);
  }
  return out.take();
}

}  // namespace karvossa
