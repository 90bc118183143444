/*
 * Feeds bytes from an SDL stream to the standard input operations, one block at a time. Opening
 * replaces the held stream and makes sure a get buffer exists; underflow then refills that buffer
 * whenever the reader has used it up.
 */
#include "core/resource_stream_buf.h"

#include <algorithm>
#include <climits>

#include "core/resource_file.h"

namespace karvossa {

ResourceStreamBuf::~ResourceStreamBuf() { close(); }

bool ResourceStreamBuf::open(std::string_view name) {
  open(openResource(name));
  return isOpen();
}

void ResourceStreamBuf::open(SDL_RWops* handle) {
  // Closing also clears the get area, so no byte of the old stream is read as the new one's.
  close();
  handle_ = handle;
  ensureBuffer();
}

void ResourceStreamBuf::close() {
  if (handle_ != nullptr) SDL_RWclose(handle_);
  handle_ = nullptr;
  setg(nullptr, nullptr, nullptr);
}

void ResourceStreamBuf::ensureBuffer() {
  if (buffer_ != nullptr) return;
  ownedBuffer_ = std::make_unique<char_type[]>(kDefaultBufferSize);
  buffer_ = ownedBuffer_.get();
  bufferSize_ = kDefaultBufferSize;
}

std::streambuf* ResourceStreamBuf::setbuf(char_type* buffer, std::streamsize size) {
  setg(nullptr, nullptr, nullptr);
  if (buffer != nullptr && size > 0) {
    ownedBuffer_.reset();
    buffer_ = buffer;
    bufferSize_ = static_cast<std::size_t>(size);
  } else if (ownedBuffer_ == nullptr) {
    // buffer_ may still point at the lent buffer, and ensureBuffer does nothing while it is set.
    buffer_ = nullptr;
    ensureBuffer();
  }
  return this;
}

ResourceStreamBuf::int_type ResourceStreamBuf::underflow() {
  if (gptr() < egptr()) return traits_type::to_int_type(*gptr());
  if (handle_ == nullptr || buffer_ == nullptr) return traits_type::eof();
  // SDL reports a failed read as -1.
  const int count = SDL_RWread(handle_, buffer_, 1, static_cast<int>(std::min<std::size_t>(bufferSize_, INT_MAX)));
  if (count <= 0) return traits_type::eof();
  setg(buffer_, buffer_, buffer_ + count);
  return traits_type::to_int_type(*gptr());
}

}  // namespace karvossa
