// Pictures from memory, read as the game reads one through the resource cache: acquired by name, decoded by the
// batch load, given back. A picture that loads is within the size limit; one that does not is logged with its
// name and stays pending; either way the last release leaves nothing in the cache.
#include <SDL.h>

#include <cstddef>
#include <cstdint>
#include <sstream>
#include <string>

#include "core/log.h"
#include "core/resource_locator.h"
#include "render/picture_file.h"
#include "render/resource_cache.h"
#include "tests/fuzz/fuzz_check.h"

using namespace karvossa;
using karvossa::fuzz::check;

namespace {

constexpr const char* kRoot = "/fuzz-image/";
constexpr const char* kName = "Images/fuzz.png";

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  resourceLocator.addMemoryFile(std::string(kRoot) + kName, {data, data + size});
  resourceLocator.addSearchRoot(kRoot);
  std::ostringstream errors;
  log.buffer().addTarget(&errors, LogError, LogError);
  SDL_Surface** image = ResourceCache::acquireImage(kName);
  ResourceCache::loadPending();
  if (*image != nullptr) {
    check((*image)->w > 0 && (*image)->h > 0 && (*image)->w <= kMaxPictureSide && (*image)->h <= kMaxPictureSide,
          "a loaded picture is within the size limit");
    check(ResourceCache::pendingCount() == 0, "a loaded picture is no longer pending");
  } else {
    check(errors.str().find(std::string("\"") + kName + "\"") != std::string::npos,
          "a picture that does not load is logged by name");
    check(ResourceCache::pendingCount() == 1, "a picture that does not load stays pending");
  }
  ResourceCache::releaseImage(image);
  check(ResourceCache::resourceCount() == 0, "the last release empties the cache");
  log.buffer().removeTarget(&errors);
  resourceLocator.clear();
  return 0;
}
