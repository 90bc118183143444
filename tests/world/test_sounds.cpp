/*
 * Keeps a cached sound buffer in the caller's slot during a test and finds its voices by comparing
 * buffer pointers.
 */
#include "tests/world/test_sounds.h"

#include "audio/audio_system.h"

namespace karvossa::test {

HeldSound::HeldSound(SoundHandle& slot, const std::string& name) : slot_(slot) {
  slot_.reset(ResourceCache::acquireSound(name));
}

HeldSound::~HeldSound() {
  // Voices point at the buffer, so they are stopped before the slot lets go of it.
  audioSystem.stopAll();
  slot_.release();
}

std::vector<const Voice*> HeldSound::voices() const {
  std::vector<const Voice*> found;
  for (const auto* list : {&audioSystem.activeVoices(), &audioSystem.waitingVoices()}) {
    for (const Voice* voice : *list) {
      if (voice->buffer == slot_.get() && !voice->hasFlag(VoiceFlag::StopRequested)) found.push_back(voice);
    }
  }
  return found;
}

}  // namespace karvossa::test
