#include "audio/audio_system.h"

#include "base/global_order.h"

namespace karvossa {

[[gnu::init_priority(global_order::kAudio)]] AudioSystem audioSystem;

void AudioSystem::pauseAll(bool) {}

void AudioSystem::update() {}

void AudioSystem::setListener(Vector3, Vector3, const Matrix3&) {}

void AudioSystem::stopGroup(int) {}

void AudioSystem::pauseGroup(int) {}

void AudioSystem::resumeGroup(int) {}

void AudioSystem::stopAll() {}

void AudioSystem::playMusic(const MemoryFile*, bool) {}

void AudioSystem::shutdown() {}

void selectAudioDevice(const std::string&) {}

}  // namespace karvossa
