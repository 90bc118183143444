// Sounds for the flight tests: a cached sound buffer (never loaded, which the audio system does not mind) and
// the voices made for it, looked up among the audio system's voices.
#pragma once

#include <string>
#include <vector>

#include "audio/voice.h"
#include "render/resource_handle.h"

namespace karvossa::test {

// Holds the cache's buffer of the name in `slot` for the test's length; at the end every voice is stopped and
// the slot emptied.
class HeldSound {
 public:
  HeldSound(SoundHandle& slot, const std::string& name);
  ~HeldSound();
  HeldSound(const HeldSound&) = delete;
  HeldSound& operator=(const HeldSound&) = delete;

  // The voices of this buffer, waiting or playing, that no one has stopped.
  std::vector<const Voice*> voices() const;

 private:
  SoundHandle& slot_;
};

}  // namespace karvossa::test
