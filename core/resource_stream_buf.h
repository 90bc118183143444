// An input-only stream buffer over an SDL read stream, so the configuration loaders can read a data
// file found through the search roots (or any other SDL_RWops) with the standard stream operations.
//
// The buffer owns its SDL stream and closes it on close() or destruction. Its get buffer is either
// its own 512 bytes or one the caller lends through pubsetbuf (not freed here, and it must outlive
// this buffer). Each refill is one read of up to the buffer size. Without a stream the buffer is at
// its end at once. No output, no seeking, no putback beyond what is buffered.
#pragma once

#include <SDL_rwops.h>

#include <cstddef>
#include <memory>
#include <streambuf>
#include <string_view>

namespace karvossa {

class ResourceStreamBuf : public std::streambuf {
 public:
  static constexpr std::size_t kDefaultBufferSize = 512;

  ResourceStreamBuf() = default;
  ~ResourceStreamBuf() override;
  ResourceStreamBuf(const ResourceStreamBuf&) = delete;
  ResourceStreamBuf& operator=(const ResourceStreamBuf&) = delete;

  // Closes what is held, then opens the name through the search roots (openResource). A name that is
  // not found leaves no stream. True when found.
  bool open(std::string_view name);
  // Closes what is held and takes ownership of the given stream (may be nullptr).
  void open(SDL_RWops* handle);
  // Closes the stream through its own close operation; buffered bytes are dropped.
  void close();
  bool isOpen() const { return handle_ != nullptr; }

 protected:
  int_type underflow() override;
  // With a buffer and a size, reads go through that buffer (not owned); with none, through an own
  // 512-byte buffer. Buffered bytes are dropped either way.
  std::streambuf* setbuf(char_type* buffer, std::streamsize size) override;

 private:
  void ensureBuffer();

  SDL_RWops* handle_ = nullptr;
  std::unique_ptr<char_type[]> ownedBuffer_;
  char_type* buffer_ = nullptr;
  std::size_t bufferSize_ = 0;
};

}  // namespace karvossa
