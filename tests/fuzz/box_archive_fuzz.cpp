// .box archives from memory: every entry the archive accepts has its declared size and CRC, and reads the
// same through the resource files and streams that the loaders use. The locator is emptied after each input.
#include <zlib.h>

#include <cstddef>
#include <cstdint>
#include <iterator>
#include <string>
#include <vector>

#include "core/resource_file.h"
#include "core/resource_locator.h"
#include "core/resource_stream.h"
#include "tests/fuzz/fuzz_check.h"

using namespace karvossa;
using karvossa::fuzz::check;

namespace {

constexpr std::size_t kEntriesChecked = 16;
// The root's outermost archive: every entry name is found through it.
constexpr const char* kRoot = "/fuzz-box/";
constexpr const char* kArchive = "/fuzz-box.box";

void checkReadsAgree(const std::string& name, const std::vector<std::uint8_t>& bytes) {
  std::vector<std::uint8_t> whole;
  check(readWholeFile(name, whole) && whole == bytes, "readWholeFile gives the entry's bytes");
  ResourceFile file;
  check(file.open(name) && file.size() == bytes.size(), "a resource file has the entry's size");
  const std::size_t middle = bytes.size() / 2;
  check(file.seek(middle) && file.position() == middle && file.bytesLeft() == bytes.size() - middle,
        "a resource file seeks within the entry");
  std::vector<std::uint8_t> rest(bytes.size() - middle);
  check(file.read(rest.data(), rest.size()) == rest.size() &&
            std::equal(rest.begin(), rest.end(), bytes.begin() + middle),
        "a resource file reads the entry's bytes");
  ResourceStream stream(name);
  const std::string text{std::istreambuf_iterator<char>(stream), std::istreambuf_iterator<char>()};
  check(text == std::string(bytes.begin(), bytes.end()), "a resource stream reads the entry's bytes");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  resourceLocator.addMemoryFile(kArchive, {data, data + size});
  resourceLocator.addSearchRoot(kRoot);
  if (BoxArchive* archive = resourceLocator.findArchive(kArchive)) {
    std::size_t checked = 0;
    for (const auto& [name, entry] : archive->entries()) {
      if (checked++ == kEntriesChecked) break;
      std::vector<std::uint8_t> bytes;
      if (!archive->readEntry(name, bytes)) continue;
      check(bytes.size() == entry.uncompressedSize, "an accepted entry has its declared size");
      const uLong crc = crc32(0, bytes.data(), static_cast<uInt>(bytes.size()));
      check(crc == entry.crc, "an accepted entry has its declared CRC");
      // An empty name is no resource name.
      if (!name.empty()) checkReadsAgree(name, bytes);
    }
  }
  resourceLocator.clear();
  return 0;
}
