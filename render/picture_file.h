// Pictures of the data set: PNG or JPEG (whatever the name's extension says), decoded through SDL_image. The
// header is read first, and anything else, a picture declaring more than kMaxPictureSide pixels a side, a PNG
// chunk reaching past the end or a JPEG neither grey nor RGB (CMYK), is refused before decoding, so that a
// damaged header cannot have the decoder allocate gigabytes or spend seconds on a chunk that is not there, and a
// picture is never drawn in colours it does not have.
#pragma once

#include <SDL.h>

#include <string_view>

namespace karvossa {

inline constexpr int kMaxPictureSide = 4096;

// The decoded picture (the caller frees it), or null when refused or undecodable, with SDL_GetError saying
// why. Reads from the stream's current position and leaves the stream open.
SDL_Surface* decodePicture(SDL_RWops* stream);
// decodePicture, with the error line `Image "name": reason` when it gives null.
SDL_Surface* decodeNamedPicture(SDL_RWops* stream, std::string_view name);
// The data set's picture of that name, opened through the search roots and decoded; null with an error line
// when it cannot be opened (`Cannot open image "name"`) or decoded.
SDL_Surface* readPicture(std::string_view name);

}  // namespace karvossa
