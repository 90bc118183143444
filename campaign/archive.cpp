/*
 * Caches one list of titled texts behind a pointer: null means not read yet, while an empty list
 * means a load was tried, so a failed open is not retried until releaseArchive.
 */
#include "campaign/archive.h"

#include <memory>

#include "campaign/counted_text.h"
#include "core/resource_file.h"

namespace karvossa {

namespace {

std::unique_ptr<std::vector<ArchiveEntry>> archive;

}  // namespace

std::vector<ArchiveEntry> readArchive(BinaryReader& in) {
  std::vector<ArchiveEntry> entries;
  in.readUint32();
  const std::uint32_t count = in.readUint32();
  for (std::uint32_t i = 0; i < count; ++i) {
    ArchiveEntry entry;
    // An entry cut short is dropped whole; the ones before it are kept.
    if (!readCountedText(in, entry.title) || !readCountedText(in, entry.text)) break;
    entries.push_back(std::move(entry));
  }
  return entries;
}

void loadArchive(const std::string& fileName) {
  archive = std::make_unique<std::vector<ArchiveEntry>>();
  ResourceFile file;
  if (file.open(fileName)) *archive = readArchive(file);
}

// The reference dies with the next loadArchive or releaseArchive.
const std::vector<ArchiveEntry>& archiveEntries() {
  if (!archive) loadArchive("archive.dat");
  return *archive;
}

void releaseArchive() { archive.reset(); }

}  // namespace karvossa
