#include "audio/sound_buffer.h"

#include <SDL/SDL.h>

#include "core/log.h"
#include "core/resource_file.h"

namespace karvossa {

namespace {

bool resourceExists(const std::string& name) {
  SDL_RWops* stream = openResource(name);
  if (stream == nullptr) return false;
  SDL_RWclose(stream);
  return true;
}

bool hasWavExtension(const std::string& name) {
  if (name.size() < 4) return false;
  std::string extension = name.substr(name.size() - 4);
  for (char& c : extension) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return extension == ".wav";
}

}  // namespace

SoundBuffer::~SoundBuffer() { release(); }

bool SoundBuffer::load(const std::string& name, bool quiet) {
  release();
  if (hasWavExtension(name) && load(name.substr(0, name.size() - 3) + "sound", true)) return true;
  if (resourceExists(name)) return true;
  if (!quiet) log.error() << "Sound \"" << name << "\" could not be opened." << std::endl;
  return false;
}

void SoundBuffer::release() { id = -1; }

}  // namespace karvossa
