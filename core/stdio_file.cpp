#include "core/stdio_file.h"

#include <sys/stat.h>

#include <bit>
#include <string>

#include "core/file_paths.h"

namespace karvossa {

StdioFile::~StdioFile() { close(); }

bool StdioFile::open(std::string_view path, const char* mode) {
  close();
  if (path.empty()) return false;
  file_ = std::fopen(toSlashes(path).c_str(), mode);
  sizeKnown_ = written_ = false;
  return file_ != nullptr;
}

int StdioFile::close() {
  if (file_ == nullptr) return 0;
  const int result = std::fclose(file_);
  file_ = nullptr;
  return result;
}

std::size_t StdioFile::read(void* destination, std::size_t count) {
  if (file_ == nullptr || count == 0) return 0;
  return std::fread(destination, 1, count, file_);
}

std::size_t StdioFile::size() {
  if (file_ == nullptr) return 0;
  if (!sizeKnown_) {
    // Written bytes still in the stdio buffer count too.
    struct stat status;
    const bool known =
        (!written_ || std::fflush(file_) == 0) && fstat(fileno(file_), &status) == 0 && status.st_size > 0;
    size_ = known ? static_cast<std::size_t>(status.st_size) : 0;
    sizeKnown_ = true;
    written_ = false;
  }
  return size_;
}

std::size_t StdioFile::position() {
  if (file_ == nullptr) return 0;
  const long at = std::ftell(file_);
  return at > 0 ? static_cast<std::size_t>(at) : 0;
}

bool StdioFile::write(const void* source, std::size_t count) {
  if (file_ == nullptr) return false;
  sizeKnown_ = false;
  written_ = true;
  return count == 0 || std::fwrite(source, 1, count, file_) == count;
}

bool StdioFile::writeLittleEndian(std::uint32_t value, std::size_t byteCount) {
  std::uint8_t bytes[4];
  for (std::size_t i = 0; i < byteCount; ++i) bytes[i] = static_cast<std::uint8_t>(value >> (8 * i));
  return write(bytes, byteCount);
}

bool StdioFile::writeUint8(std::uint8_t value) { return writeLittleEndian(value, 1); }
bool StdioFile::writeUint16(std::uint16_t value) { return writeLittleEndian(value, 2); }
bool StdioFile::writeUint32(std::uint32_t value) { return writeLittleEndian(value, 4); }
bool StdioFile::writeInt32(std::int32_t value) { return writeLittleEndian(static_cast<std::uint32_t>(value), 4); }
bool StdioFile::writeFloat(float value) { return writeLittleEndian(std::bit_cast<std::uint32_t>(value), 4); }

bool StdioFile::writeString32(std::string_view text) {
  return writeUint32(static_cast<std::uint32_t>(text.size())) && write(text.data(), text.size());
}

}  // namespace karvossa
