#include "audio/object_sound.h"

#include "audio/audio_system.h"

namespace karvossa {

Voice* playObjectSound(const ObjectSoundPlace& object, SoundBuffer* buffer, Vector3 offset, float referenceDistance,
                       bool looping) {
  if (buffer == nullptr) return nullptr;
  Voice* voice = nullptr;
  Vector3 position;
  if (object.followedByCamera) {
    voice = audioSystem.createVoice(buffer, 100, FlightSounds);
    voice->setRelative(true);
    position = offset + object.cameraTargetOffset;
  } else {
    voice = audioSystem.createVoice(buffer, 150, FlightSounds);
    position = object.position + object.orientation.transform(offset);
  }
  voice->setPositionVelocity(position, object.velocity);
  voice->setReferenceDistance(referenceDistance);
  voice->setLooping(looping);
  if (looping) return voice;
  audioSystem.releaseVoice(voice);
  return nullptr;
}

}  // namespace karvossa
