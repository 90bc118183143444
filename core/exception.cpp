#include "core/exception.h"

#include <SDL.h>

namespace karvossa {

SDLException::SDLException(const std::string& message) : Exception(message), sdlError_(SDL_GetError()) {}

}  // namespace karvossa
