#include "audio/object_sound.h"

#include "audio/audio_system.h"

namespace karvossa {

Voice* playObjectSound(const ObjectSoundPlace& object, SoundBuffer* buffer, Vector3 offset, float referenceDistance,
                       bool looping) {
  if (buffer == nullptr) return nullptr;
  Voice* voice = audioSystem.createVoice(buffer, object.followedByCamera ? 100 : 150, FlightSounds);
  if (object.followedByCamera) voice->setRelative(true);
  voice->setPositionVelocity(object.pointAt(offset), object.velocity);
  voice->setReferenceDistance(referenceDistance);
  voice->setLooping(looping);
  if (looping) return voice;
  audioSystem.releaseVoice(voice);
  return nullptr;
}

}  // namespace karvossa
