// The data kit's sound synthesiser: mono float signals at 44.1 kHz built from oscillators, noise, envelopes
// and filters, then finished at a given level as one-shots (DC removed, short fades) or as seamless loops; no
// peak passes -1 dBFS.
// Deterministic: every noise source draws from its own seeded generator.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "base/random.h"

namespace karvossa {

inline constexpr int kSoundRate = 44100;

using Signal = std::vector<float>;

// Samples for the seconds.
size_t sampleCount(float seconds);

// The phase of an oscillator whose frequency glides exponentially from `from` to `to` over `samples` samples.
// Instruments that sum several oscillators step them side by side into one signal, rather than rendering each
// into a signal of its own: the notes of minutes of music stay quick to make.
class OscillatorPhase {
 public:
  OscillatorPhase(size_t samples, float from, float to);
  // This sample's phase in [0, 1); steps on to the next sample.
  float next() {
    const float phase = phase_;
    phase_ += static_cast<float>(increment_);
    if (phase_ >= 1) phase_ -= 1;
    increment_ *= ratio_;
    return phase;
  }

 private:
  float phase_ = 0;
  double increment_;
  float ratio_;
};

float sineWave(float phase);
float sawWave(float phase);
// The gain of `decay` at t seconds.
float decayGain(float t, float attack, float timeConstant);
// The coefficient of `lowpass` for the cutoff.
float onePoleCoefficient(float cutoff);

// Sources. Frequencies may glide exponentially from `from` to `to` over the signal.
Signal sine(float seconds, float from, float to);
Signal saw(float seconds, float from, float to);
Signal square(float seconds, float from, float to, float duty = 0.5f);
Signal noise(float seconds, uint32_t seed);
// A sine whose frequency is modulated by another sine (rate, depth as a fraction of the frequency).
Signal fm(float seconds, float frequency, float modRatio, float modIndex);

// Envelopes and shaping, in place.
// Exponential decay with the time constant; attack is a linear rise.
void decay(Signal& s, float attack, float timeConstant);
// Applies gain(t) for t in seconds.
void shape(Signal& s, const std::function<float(float)>& gain);
void lowpass(Signal& s, float cutoff);
void highpass(Signal& s, float cutoff);
// A resonant band-pass (state-variable filter) whose centre may glide.
void bandpass(Signal& s, float from, float to, float q);
void saturate(Signal& s, float drive);
// Quantises to `levels` steps and holds each value for `hold` samples (lo-fi).
void crush(Signal& s, int levels, int hold);

// Mixing: out += gain * in, starting at the offset in seconds; out grows when needed.
void mix(Signal& out, const Signal& in, float gain, float offset = 0);

// A sound's loudness: the RMS of its loudest window of kLoudnessWindow seconds (of the whole of a shorter one).
inline constexpr float kLoudnessWindow = 0.05f;
float loudestWindowRms(const Signal& s);

// Finishing into 16-bit samples, scaled so that the loudness is levelDb (dBFS), or less where the peak would
// otherwise pass -1 dBFS.
std::vector<int16_t> finishOneShot(Signal s, float levelDb);
// The signal's last `crossfade` seconds are faded into its start, so the result repeats without a click.
std::vector<int16_t> finishLoop(Signal s, float crossfade, float levelDb);

}  // namespace karvossa
