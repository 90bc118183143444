#include "core/resource_stream.h"

namespace karvossa {

// The base is built before the member buffer exists, so the buffer is installed afterwards.
ResourceStream::ResourceStream(std::string_view name) : std::istream(nullptr) {
  buffer_.open(name);
  rdbuf(&buffer_);
}

ResourceStream::ResourceStream(SDL_RWops* handle) : std::istream(nullptr) {
  buffer_.open(handle);
  rdbuf(&buffer_);
}

}  // namespace karvossa
