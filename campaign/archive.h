// The archive's titled documents from archive.dat (read through the search roots the first time they are
// needed and kept until releaseArchive). A missing file gives an empty archive for the whole run, silently.
#pragma once

#include <string>
#include <vector>

#include "base/binary_reader.h"

namespace karvossa {

struct ArchiveEntry {
  std::string title;
  std::string text;
};

// The archive in file order, loaded from "archive.dat" on first use.
const std::vector<ArchiveEntry>& archiveEntries();
// Replaces the archive with the entries of the named file (none when it does not open).
void loadArchive(const std::string& fileName);
// Frees the entries, if any, and forgets them; the next archiveEntries reads the file again.
void releaseArchive();
// The archive.dat form: entries up to the count or the end of the bytes, whichever comes first.
std::vector<ArchiveEntry> readArchive(BinaryReader& in);

}  // namespace karvossa
