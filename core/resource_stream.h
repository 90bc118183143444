// A standard input stream over a data file found through the search roots and .box archives, for the
// configuration loaders. A name that is not found gives a stream at its end at once, so a loader
// simply reads nothing. Destroying the stream closes the file.
#pragma once

#include <SDL_rwops.h>

#include <istream>
#include <string_view>

#include "core/resource_stream_buf.h"

namespace karvossa {

class ResourceStream : public std::istream {
 public:
  // Opens the name through openResource.
  explicit ResourceStream(std::string_view name);
  // Reads from the given SDL stream, which the stream then owns (may be nullptr: empty input).
  explicit ResourceStream(SDL_RWops* handle);
  ResourceStream(const ResourceStream&) = delete;
  ResourceStream& operator=(const ResourceStream&) = delete;

  bool isOpen() const { return buffer_.isOpen(); }

 private:
  ResourceStreamBuf buffer_;
};

}  // namespace karvossa
