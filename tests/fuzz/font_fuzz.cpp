// .font files from memory. A font that loads has no more sizes than its bytes can hold, measures any text
// (characters outside the glyph range, newlines, wrapping in a rectangle too narrow for a word) without
// reading outside its glyph table, and gives back every cache node it took when cleared.
#include <cstddef>
#include <cstdint>
#include <string>

#include "base/vector.h"
#include "core/resource_locator.h"
#include "render/font.h"
#include "render/resource_cache.h"
#include "tests/fuzz/fuzz_check.h"

using namespace karvossa;
using karvossa::fuzz::check;

namespace {

constexpr const char* kRoot = "/fuzz-font/";
constexpr const char* kName = "Fonts/fuzz.font";
// A size record: pixel size, 95 glyphs of 10 bytes, the name count and one name length.
constexpr std::size_t kSizeRecordBytes = 2 + 95 * 10 + 2 + 4;
constexpr const char* kText = "Wing 3, report.\nA\tword\x7f\xe9 toolongtofitanyline  trailing  ";

void measureEverywhere(Font& font) {
  for (const int flags : {0, int{WordWrap}, EagerWrap | AlignRight | AlignMiddle, AlignCentre | AlignBottom}) {
    for (const int width : {0, 40, 400}) {
      Vector2i topLeft(10, 20);
      Vector2i bottomRight(10 + width, 300);
      font.measureText(kText, topLeft, bottomRight, flags);
    }
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  resourceLocator.addMemoryFile(std::string(kRoot) + kName, {data, data + size});
  resourceLocator.addSearchRoot(kRoot);
  {
    Font font;
    font.load(kName);
    check(font.sizes().size() <= size / kSizeRecordBytes, "no more sizes than the file can hold");
    if (!font.empty()) measureEverywhere(font);
    font.clear();
    check(font.empty(), "a cleared font has no sizes");
    check(ResourceCache::resourceCount() == 0, "a cleared font holds no cache nodes");
  }
  resourceLocator.clear();
  return 0;
}
