// Writes archive.dat: an unused word, the entry count, then each entry's title and text.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace karvossa {

struct ArchiveFileEntry {
  std::string title;
  std::string text;
};

std::vector<uint8_t> writeArchiveFile(const std::vector<ArchiveFileEntry>& entries);

}  // namespace karvossa
