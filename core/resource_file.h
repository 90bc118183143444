// Data files found by relative name through the search roots and their .box archives
// (see core/resource_locator.h for the search order).
//
// openResource gives an SDL read stream that the caller owns and closes with SDL_RWclose; an archive
// entry comes back as a stream over its inflated bytes, freed when the stream is closed.
// ResourceFile owns one such stream and reads little-endian values from it. Its size is taken once at open
// (a resource does not change while it is read), so bounding a read by the bytes left costs no seek. Sizes and
// positions are the file's own, also past the int that an SDL stream measures in.
#pragma once

#include <SDL_rwops.h>

#include <cstdint>
#include <cstdio>
#include <string_view>
#include <vector>

#include "base/binary_reader.h"

namespace karvossa {

// A read stream for the name, or nullptr when no root provides it (also for an empty name).
SDL_RWops* openResource(std::string_view name);

// The same search, with the whole file read into bytes (replacing what it held). False for an empty
// name or when nothing is found.
bool readWholeFile(std::string_view name, std::vector<std::uint8_t>& bytes);

class ResourceFile : public BinaryReader {
 public:
  ResourceFile() = default;
  ~ResourceFile() override;
  ResourceFile(const ResourceFile&) = delete;
  ResourceFile& operator=(const ResourceFile&) = delete;

  // Closes what is held, then opens the name through the search roots; true when found. When false, errno is
  // ENOENT if nothing is there, else why what is there cannot be read.
  bool open(std::string_view name);
  // The stream's close result; 0 when nothing was open.
  int close();
  bool isOpen() const { return handle_ != nullptr; }
  // The open stream (still owned by this file), for decoders that read an SDL stream themselves.
  SDL_RWops* handle() const { return handle_; }

  std::size_t read(void* destination, std::size_t count) override;
  std::size_t size() override;
  std::size_t position() override;
  // Moves to an absolute offset from the start; false when the stream refuses.
  bool seek(std::size_t offset);

 private:
  SDL_RWops* handle_ = nullptr;
  std::FILE* file_ = nullptr;  // the plain file under the stream (owned by it), none for an archive entry
  std::size_t size_ = 0;
};

}  // namespace karvossa
