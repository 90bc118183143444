// One sample held in an OpenAL buffer, with the count of voices playing it and the most it may have at
// once. The resource cache embeds one in every sound it caches and loads it in its batch load.
#pragma once

#include <cstdint>
#include <string>

namespace karvossa {

class SoundBuffer {
 public:
  SoundBuffer() = default;
  ~SoundBuffer();
  SoundBuffer(const SoundBuffer&) = delete;
  SoundBuffer& operator=(const SoundBuffer&) = delete;

  // Reads the named sound (a ".sound" file of the same name is preferred to a ".wav"); returns success.
  // For now this only finds the file: decoding into a buffer comes with the audio system.
  bool load(const std::string& name, bool quiet);
  // Deletes the buffer, if any.
  void release();
  // Forgets the buffer without deleting it (its device was closed).
  void invalidate() { id = -1; }

  int32_t id = -1;
  int32_t maxInstances = 10;
  int32_t instances = 0;
};

}  // namespace karvossa
