/*
 * Setters for a voice that may or may not hold an OpenAL source. Each public setter stores its
 * value in the voice first and passes it to OpenAL only while a source is held, so the fields stay
 * current without one.
 */
#include "audio/voice.h"

#include "audio/audio_system.h"

namespace karvossa {

// Leaves the other bits alone: flags 0x05 with Looping (0x01) turned off become 0x04.
void Voice::setFlag(uint8_t flag, bool on) { flags = on ? (flags | flag) : (flags & ~flag); }

void Voice::setLooping(bool looping) {
  setFlag(VoiceFlag::Looping, looping);
  if (holdsSource()) alSourcei(source, AL_LOOPING, looping ? AL_TRUE : AL_FALSE);
}

void Voice::setRelative(bool relative) {
  setFlag(VoiceFlag::Relative, relative);
  if (holdsSource()) alSourcei(source, AL_SOURCE_RELATIVE, relative ? AL_TRUE : AL_FALSE);
}

void Voice::setReferenceDistance(float distance) {
  referenceDistance = distance;
  if (holdsSource()) alSourcef(source, AL_REFERENCE_DISTANCE, distance);
}

void Voice::setPosition(Vector3 newPosition) {
  position = newPosition;
  if (holdsSource()) alSource3f(source, AL_POSITION, position.x, position.y, position.z);
}

void Voice::setPositionVelocity(Vector3 newPosition, Vector3 newVelocity) {
  position = newPosition;
  velocity = newVelocity;
  if (!holdsSource()) return;
  alSource3f(source, AL_POSITION, position.x, position.y, position.z);
  alSource3f(source, AL_VELOCITY, velocity.x, velocity.y, velocity.z);
}

void Voice::setGain(float newGain) {
  gain = newGain;
  // The field keeps the gain without the effects volume: gain 0.5 at volume 0.8 sends 0.4.
  if (holdsSource()) alSourcef(source, AL_GAIN, system.effectsVolume() * gain);
}

}  // namespace karvossa
