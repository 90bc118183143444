// The per-frame audio update with 64 sources busy (and the five kept free beside the music source) and 200 voices
// wanting them: 200 looping voices that move every frame, so the sort, the audibility and the source
// changes run in full. Runs on OpenAL Soft's null output (ALSOFT_DRIVERS=null).
#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <vector>

#include "audio/audio_system.h"
#include "audio/sound_buffer.h"
#include "base/random.h"
#include "core/settings.h"

namespace karvossa {
namespace {

uint32_t benchTicks = 1000;

void BM_AudioUpdate(benchmark::State& state) {
  settings.maxChannels = 70;  // the music source, five kept free, 64 busy
  audioSystem.setTickSource([] { return benchTicks; });
  if (!audioSystem.openDevice("")) {
    state.SkipWithError("no OpenAL device (set ALSOFT_DRIVERS=null)");
    return;
  }
  std::vector<int16_t> tone(44100);
  for (size_t i = 0; i < tone.size(); ++i) tone[i] = static_cast<int16_t>(8000 * std::sin(0.05 * i));
  std::vector<std::unique_ptr<SoundBuffer>> buffers;
  for (int b = 0; b < 20; ++b) {
    auto buffer = std::make_unique<SoundBuffer>();
    ALuint id = 0;
    alGenBuffers(1, &id);
    alBufferData(id, AL_FORMAT_MONO16, tone.data(), static_cast<ALsizei>(tone.size() * 2), 44100);
    buffer->id = static_cast<int32_t>(id);
    buffers.push_back(std::move(buffer));
  }
  Random random(99);
  std::vector<Voice*> voices;
  std::vector<Vector3> drift;
  for (int v = 0; v < 200; ++v) {
    Voice* voice = audioSystem.createVoice(buffers[v % 20].get(), v % 3 ? 150 : 100, FlightSounds);
    voice->setLooping(true);
    voice->setPosition(randomSignedVector(random) * 300.0f);
    voices.push_back(voice);
    drift.push_back(randomSignedVector(random) * 3.0f);
  }
  audioSystem.update();
  for (auto _ : state) {
    for (size_t v = 0; v < voices.size(); ++v) voices[v]->setPosition(voices[v]->position + drift[v]);
    benchTicks += 16;
    audioSystem.update();
  }
  state.counters["playing"] = static_cast<double>(audioSystem.activeVoices().size());
  audioSystem.stopAll();
  audioSystem.shutdown();
  for (auto& buffer : buffers) buffer->invalidate();
  audioSystem.setTickSource(nullptr);
}
BENCHMARK(BM_AudioUpdate)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace karvossa
