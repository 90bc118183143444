// One sample held in an OpenAL buffer, with the count of voices playing it and the most it may have at
// once. The resource cache embeds one in every sound it caches and loads it in its batch load. A failed load
// leaves id -1; voices may still be given the buffer and then play nothing. Nothing here throws.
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

  // Loads the named .wav or .sound file into a new OpenAL buffer; a ".wav" name tries its ".sound" twin
  // first. Quiet suppresses the message for a file that cannot be read. Without an open device nothing is
  // loaded or logged (the device choice has said so once).
  bool load(const std::string& name, bool quiet);
  // Deletes the buffer, if any.
  void release();
  // Forgets the buffer without deleting it (its device was closed).
  void invalidate() { id = -1; }

  int32_t id = -1;  // OpenAL buffer name
  int32_t maxInstances = 10;
  int32_t instances = 0;  // voices of this buffer holding a source (kept by the audio system)

 private:
  bool fail(const std::string& name, const std::string& reason);
};

}  // namespace karvossa
