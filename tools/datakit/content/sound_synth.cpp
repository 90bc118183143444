/*
 * Builds sounds as buffers of float samples: the sources create a Signal, the envelopes and
 * filters change it in place, and mix adds one into another. finishOneShot and finishLoop take a
 * copy and turn it into 16-bit samples. Both remove the offset first, then fade, and set the level
 * last, because fading changes the loudness and peak that the level is computed from.
 */
#include "tools/datakit/content/sound_synth.h"

#include <algorithm>
#include <cmath>

namespace karvossa {

namespace {

constexpr float kTwoPi = 6.28318530718f;
constexpr float kPeak = 0.891f;  // -1 dBFS

template <class Wave>
Signal oscillate(float seconds, float from, float to, Wave wave) {
  Signal s(sampleCount(seconds));
  OscillatorPhase phase(s.size(), from, to);
  for (float& v : s) v = wave(phase.next());
  return s;
}

void removeDc(Signal& s) {
  // A gentle high-pass keeps the sub-bass and takes out a drifting offset, then the mean goes.
  highpass(s, 12.0f);
  // Summed in double, since a float total would lose small samples over a long signal.
  double sum = 0;
  for (float v : s) sum += v;
  const float mean = s.empty() ? 0.0f : static_cast<float>(sum / static_cast<double>(s.size()));
  for (float& v : s) v -= mean;
}

// Scales the signal so that its loudest 50 ms has the RMS level, unless that would take its peak past -1 dBFS.
void setLevel(Signal& s, float levelDb) {
  const float loudness = loudestWindowRms(s);
  float peak = 0;
  for (float v : s) peak = std::max(peak, std::fabs(v));
  // Silence has no level to scale to, and both divisions below would be by zero.
  if (loudness <= 0) return;
  // At -20 dB the target is 0.1. A loudness of 0.05 asks for a gain of 2, but a peak of 0.5 allows
  // just 0.891 / 0.5 = 1.782, so the smaller one wins.
  const float gain = std::min(std::pow(10.0f, levelDb / 20) / loudness, kPeak / peak);
  for (float& v : s) v *= gain;
}

// Clamping comes before scaling so that a sample outside -1 to 1 cannot wrap round to the opposite
// sign.
std::vector<int16_t> toPcm(const Signal& s) {
  std::vector<int16_t> pcm(s.size());
  for (size_t i = 0; i < s.size(); ++i)
    pcm[i] = static_cast<int16_t>(std::lround(std::clamp(s[i], -1.0f, 1.0f) * 32767));
  return pcm;
}

}  // namespace

size_t sampleCount(float seconds) { return static_cast<size_t>(std::lround(seconds * kSoundRate)); }

float loudestWindowRms(const Signal& s) {
  // The window is 2205 samples. It slides by adding the newest square and dropping the oldest, so
  // the cost does not grow with the window's size.
  const size_t window = std::min(sampleCount(kLoudnessWindow), s.size());
  if (window == 0) return 0;
  double sum = 0;
  for (size_t i = 0; i < window; ++i) sum += static_cast<double>(s[i]) * s[i];
  double loudest = sum;
  for (size_t i = window; i < s.size(); ++i) {
    sum += static_cast<double>(s[i]) * s[i] - static_cast<double>(s[i - window]) * s[i - window];
    loudest = std::max(loudest, sum);
  }
  return static_cast<float>(std::sqrt(std::max(loudest, 0.0) / static_cast<double>(window)));
}

// There are samples - 1 steps between the first and last sample, so the last one has the frequency
// `to`: 3 samples from 100 to 400 run 100, 200, 400. Both frequencies have to be above zero for
// the ratio, and below kSoundRate because next takes off at most one cycle.
OscillatorPhase::OscillatorPhase(size_t samples, float from, float to)
    : increment_(from / static_cast<double>(kSoundRate)),
      ratio_(samples > 1 ? std::pow(to / from, 1.0f / static_cast<float>(samples - 1)) : 1.0f) {}

float sineWave(float phase) { return std::sin(kTwoPi * phase); }

float sawWave(float phase) { return 2 * phase - 1; }

// The fall starts when the attack ends. With an attack of 0.01 and a time constant of 0.1 the gain
// is 0.5 at 0.005 s, 1 at 0.01 s and about 0.37 at 0.11 s. Without an attack it starts at 1.
float decayGain(float t, float attack, float timeConstant) {
  const float rise = attack > 0 ? std::min(t / attack, 1.0f) : 1.0f;
  return rise * std::exp(-std::max(t - attack, 0.0f) / timeConstant);
}

float onePoleCoefficient(float cutoff) { return 1 - std::exp(-kTwoPi * cutoff / kSoundRate); }

Signal sine(float seconds, float from, float to) { return oscillate(seconds, from, to, sineWave); }

Signal saw(float seconds, float from, float to) { return oscillate(seconds, from, to, sawWave); }

Signal square(float seconds, float from, float to, float duty) {
  return oscillate(seconds, from, to, [duty](float p) { return p < duty ? 1.0f : -1.0f; });
}

Signal noise(float seconds, uint32_t seed) {
  Random random(seed);
  Signal s(sampleCount(seconds));
  for (float& v : s) v = random.signedUnit();
  return s;
}

Signal fm(float seconds, float frequency, float modRatio, float modIndex) {
  Signal s(sampleCount(seconds));
  for (size_t i = 0; i < s.size(); ++i) {
    const float t = static_cast<float>(i) / kSoundRate;
    // modIndex is the largest phase shift in radians, and the modulator runs at frequency *
    // modRatio.
    s[i] = std::sin(kTwoPi * frequency * t + modIndex * std::sin(kTwoPi * frequency * modRatio * t));
  }
  return s;
}

void decay(Signal& s, float attack, float timeConstant) {
  shape(s, [attack, timeConstant](float t) { return decayGain(t, attack, timeConstant); });
}

void shape(Signal& s, const std::function<float(float)>& gain) {
  for (size_t i = 0; i < s.size(); ++i) s[i] *= gain(static_cast<float>(i) / kSoundRate);
}

void lowpass(Signal& s, float cutoff) {
  const float a = onePoleCoefficient(cutoff);
  float state = 0;
  for (float& v : s) v = state += a * (v - state);
}

void highpass(Signal& s, float cutoff) {
  const float a = onePoleCoefficient(cutoff);
  float low = 0;
  for (float& v : s) {
    // Tracks the low part exactly as lowpass does, and what remains after subtracting it is the
    // high part.
    low += a * (v - low);
    v -= low;
  }
}

void bandpass(Signal& s, float from, float to, float q) {
  const float ratio = s.size() > 1 ? std::pow(to / from, 1.0f / static_cast<float>(s.size() - 1)) : 1.0f;
  float centre = from;
  float low = 0, band = 0;
  const float damping = 1.0f / q;
  for (float& v : s) {
    // The centre is held to a fifth of the sample rate, 8820 Hz, which keeps f below about 1.18,
    // as this kind of filter turns unstable with large steps.
    const float f = 2 * std::sin(3.14159265f * std::min(centre, 0.2f * kSoundRate) / kSoundRate);
    // The order matters: high uses the low just updated, and band then uses that high.
    low += f * band;
    const float high = v - low - damping * band;
    band += f * high;
    v = band;
    centre *= ratio;
  }
}

void saturate(Signal& s, float drive) {
  // tanh keeps the result within -1 to 1, while quiet samples grow by about drive.
  for (float& v : s) v = std::tanh(drive * v);
}

void crush(Signal& s, int levels, int hold) {
  float held = 0;
  for (size_t i = 0; i < s.size(); ++i) {
    // With 4 levels a sample of 0.3 becomes round(1.2) / 4 = 0.25. Both levels and hold have to be
    // at least 1.
    if (i % static_cast<size_t>(hold) == 0) held = std::round(s[i] * levels) / levels;
    s[i] = held;
  }
}

void mix(Signal& out, const Signal& in, float gain, float offset) {
  const size_t start = sampleCount(offset);
  if (out.size() < start + in.size()) out.resize(start + in.size(), 0);
  for (size_t i = 0; i < in.size(); ++i) out[start + i] += gain * in[i];
}

std::vector<int16_t> finishOneShot(Signal s, float levelDb) {
  removeDc(s);
  // A quarter of the signal at most goes to each fade, so the two cannot overlap in a very short
  // sound. Otherwise they take 88 and 441 samples.
  const size_t fadeIn = std::min(s.size() / 4, sampleCount(0.002f));
  const size_t fadeOut = std::min(s.size() / 4, sampleCount(0.01f));
  for (size_t i = 0; i < fadeIn; ++i) s[i] *= static_cast<float>(i) / static_cast<float>(fadeIn);
  for (size_t i = 0; i < fadeOut; ++i) s[s.size() - 1 - i] *= static_cast<float>(i) / static_cast<float>(fadeOut);
  setLevel(s, levelDb);
  return toPcm(s);
}

std::vector<int16_t> finishLoop(Signal s, float crossfade, float levelDb) {
  removeDc(s);
  // Capped at half, so that the head being faded in and the tail being read stay apart. With 1000
  // samples and an overlap of 200 the loop keeps 800, and its first sample becomes the old sample
  // 800, which follows on from the last one kept, 799.
  const size_t overlap = std::min(sampleCount(crossfade), s.size() / 2);
  const size_t length = s.size() - overlap;
  // The tail, faded out, is laid over the head, faded in (equal power): the end now runs into the start.
  for (size_t i = 0; i < overlap; ++i) {
    const float x = static_cast<float>(i) / static_cast<float>(overlap);
    s[i] = s[i] * std::sin(1.5707963f * x) + s[length + i] * std::cos(1.5707963f * x);
  }
  s.resize(length);
  setLevel(s, levelDb);
  return toPcm(s);
}

}  // namespace karvossa
