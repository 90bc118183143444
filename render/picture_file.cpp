#include "render/picture_file.h"

#include <SDL_image.h>

#include <cstdint>
#include <cstring>

#include "core/log.h"
#include "core/resource_file.h"

namespace karvossa {
namespace {

constexpr std::uint8_t kPngSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
// A JPEG's markers before the frame header are few; a file that has not reached it by then is refused.
constexpr int kMaxJpegSegments = 64;

struct Size {
  std::uint32_t width = 0;
  std::uint32_t height = 0;
  // A JPEG's colour components: 1 grey, 3 colour; 0 for a PNG.
  std::uint32_t components = 0;
};

bool readBytes(SDL_RWops* stream, std::uint8_t* bytes, int count) {
  return SDL_RWread(stream, bytes, 1, count) == count;
}

std::uint32_t bigEndian(const std::uint8_t* bytes, int count) {
  std::uint32_t value = 0;
  for (int i = 0; i < count; ++i) value = (value << 8) | bytes[i];
  return value;
}

// After the signature: the IHDR chunk's width and height, when every chunk up to IEND lies within the stream's
// `end` (the decoder would otherwise read and check a chunk of a declared gigabyte byte by byte).
bool pngSize(SDL_RWops* stream, int end, Size& size) {
  std::uint8_t header[16];
  if (!readBytes(stream, header, sizeof header) || std::memcmp(header + 4, "IHDR", 4) != 0) return false;
  size = {bigEndian(header + 8, 4), bigEndian(header + 12, 4)};
  // The header's own data was read up to the width and height.
  const std::uint32_t headerLength = bigEndian(header, 4);
  if (headerLength < 8) return false;
  std::uint32_t unread = headerLength - 8;
  while (true) {
    // What is left of the chunk and its CRC must lie within the stream.
    const int at = SDL_RWtell(stream);
    if (at < 0 || at > end || unread > static_cast<std::uint32_t>(end - at) || end - at - unread < 4) return false;
    SDL_RWseek(stream, static_cast<int>(unread) + 4, RW_SEEK_CUR);
    std::uint8_t chunk[8];
    if (!readBytes(stream, chunk, sizeof chunk)) return false;
    if (std::memcmp(chunk + 4, "IEND", 4) == 0) return true;
    unread = bigEndian(chunk, 4);
  }
}

// The start-of-frame markers carry the size; the others are skipped by their lengths.
bool isFrameMarker(std::uint8_t marker) {
  return marker >= 0xc0 && marker <= 0xcf && marker != 0xc4 && marker != 0xc8 && marker != 0xcc;
}

// After the start-of-image marker: the first frame header's width, height and component count.
bool jpegSize(SDL_RWops* stream, Size& size) {
  for (int segment = 0; segment < kMaxJpegSegments; ++segment) {
    std::uint8_t marker[2];
    if (!readBytes(stream, marker, 2) || marker[0] != 0xff) return false;
    // Any number of fill bytes may come before a marker.
    while (marker[1] == 0xff) {
      if (!readBytes(stream, marker + 1, 1)) return false;
    }
    if (marker[1] == 0x01 || (marker[1] >= 0xd0 && marker[1] <= 0xd7)) continue;
    std::uint8_t length[2];
    if (!readBytes(stream, length, 2)) return false;
    const std::uint32_t segmentLength = bigEndian(length, 2);
    if (segmentLength < 2) return false;
    if (isFrameMarker(marker[1])) {
      std::uint8_t frame[6];
      if (!readBytes(stream, frame, sizeof frame)) return false;
      size = {bigEndian(frame + 3, 2), bigEndian(frame + 1, 2), frame[5]};
      return true;
    }
    if (SDL_RWseek(stream, static_cast<int>(segmentLength - 2), RW_SEEK_CUR) < 0) return false;
  }
  return false;
}

}  // namespace

SDL_Surface* decodePicture(SDL_RWops* stream) {
  if (stream == nullptr) {
    // SDL gives no stream over no bytes.
    SDL_SetError("No bytes to read a picture from");
    return nullptr;
  }
  const int start = SDL_RWtell(stream);
  const int end = SDL_RWseek(stream, 0, RW_SEEK_END);
  if (start < 0 || end < start || SDL_RWseek(stream, start, RW_SEEK_SET) != start) {
    SDL_SetError("Picture stream cannot seek");
    return nullptr;
  }
  std::uint8_t signature[8];
  Size size;
  const char* kind = nullptr;  // null: neither PNG nor JPEG
  bool png = false;
  bool known = false;
  if (readBytes(stream, signature, 2) && signature[0] == 0xff && signature[1] == 0xd8) {
    kind = "JPEG";
    known = jpegSize(stream, size);
  } else if (readBytes(stream, signature + 2, 6) && std::memcmp(signature, kPngSignature, 8) == 0) {
    kind = "PNG";
    png = true;
    known = pngSize(stream, end, size);
  }
  if (kind == nullptr) {
    SDL_SetError("Not a PNG or JPEG picture");
    return nullptr;
  }
  if (!known || size.width == 0 || size.height == 0) {
    SDL_SetError("%s header cut short or damaged", kind);
    return nullptr;
  }
  if (size.width > static_cast<std::uint32_t>(kMaxPictureSide) ||
      size.height > static_cast<std::uint32_t>(kMaxPictureSide)) {
    SDL_SetError("Picture of %u x %u pixels, more than %d a side", size.width, size.height, kMaxPictureSide);
    return nullptr;
  }
  // SDL_image hands the samples of a four-component (CMYK) JPEG on as RGBA: the colours would come out wrong.
  if (size.components == 4) {
    SDL_SetError("CMYK JPEG: save it as RGB");
    return nullptr;
  }
  if (!png && size.components != 1 && size.components != 3) {
    SDL_SetError("JPEG of %u colour components: only grey or RGB ones are read", size.components);
    return nullptr;
  }
  if (SDL_RWseek(stream, start, RW_SEEK_SET) != start) {
    SDL_SetError("Picture stream cannot seek");
    return nullptr;
  }
  return png ? IMG_LoadPNG_RW(stream) : IMG_LoadJPG_RW(stream);
}

SDL_Surface* decodeNamedPicture(SDL_RWops* stream, std::string_view name) {
  SDL_Surface* picture = decodePicture(stream);
  if (picture == nullptr) log.error() << "Image \"" << name << "\": " << SDL_GetError() << std::endl;
  return picture;
}

SDL_Surface* readPicture(std::string_view name) {
  ResourceFile file;
  if (!file.open(name)) {
    log.error() << "Cannot open image \"" << name << "\"" << std::endl;
    return nullptr;
  }
  return decodeNamedPicture(file.handle(), name);
}

}  // namespace karvossa
