// The data kit's music tools: instruments that render one note to a mono Signal (sound_synth.h), and a loop
// mixer that lays notes into a stereo buffer of the loop's exact length, wrapping whatever rings past the end
// back to the start, so the track repeats without a seam.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "tools/datakit/content/sound_synth.h"

namespace karvossa {

float midiHz(float note);

// Instruments (length = the note plus its release).
Signal padNote(float hz, float seconds, float cutoff);
Signal pianoNote(float hz);
Signal bassNote(float hz, float seconds, float cutoff);
Signal brassNote(float hz, float seconds);
Signal pluckNote(float hz, float cutoff);
Signal kickDrum();
Signal snareDrum(uint32_t seed);
Signal hiHat(uint32_t seed, bool open);
Signal timpani(float hz, uint32_t seed);

class LoopMixer {
 public:
  explicit LoopMixer(float seconds);

  // Mixes the signal in at the time, panned from -1 (left) to 1 (right).
  void add(const Signal& s, float at, float gain, float pan);
  // A ping-pong echo of the whole mix with a few taps, laid round the loop when the mix is taken.
  void echo(float delaySeconds, float feedback, float wet);
  // Interleaved left/right samples with the echo, peak at about -2 dBFS.
  std::vector<float> interleaved() const;
  float seconds() const { return static_cast<float>(left_.size()) / kSoundRate; }

 private:
  struct Echo {
    float delaySeconds = 0;
    float feedback = 0;
    float wet = 0;
  };

  std::vector<float> left_;
  std::vector<float> right_;
  Echo echo_;
};

// Renders each distinct note once: the tracks repeat their material.
class NoteCache {
 public:
  template <class Render>
  const Signal& get(const std::string& key, Render render) {
    auto found = notes_.find(key);
    if (found == notes_.end()) found = notes_.emplace(key, render()).first;
    return found->second;
  }

 private:
  std::map<std::string, Signal> notes_;
};

}  // namespace karvossa
