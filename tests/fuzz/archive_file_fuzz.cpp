// archive.dat: any bytes read within bounds, each entry taking at least its two length words from the file.
#include <cstddef>
#include <cstdint>

#include "base/memory_reader.h"
#include "campaign/archive.h"
#include "tests/fuzz/fuzz_check.h"

using namespace karvossa;
using karvossa::fuzz::check;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  MemoryReader in({data, size});
  std::size_t textBytes = 0;
  const std::vector<ArchiveEntry> entries = readArchive(in);
  for (const ArchiveEntry& entry : entries) textBytes += entry.title.size() + entry.text.size();
  check(entries.size() * 8 + textBytes + 8 <= size || entries.empty(), "entries come from the file");
  return 0;
}
