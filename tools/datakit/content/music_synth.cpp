/*
 * Renders single notes and drum hits to mono signals and mixes them into a stereo loop. The tonal
 * instruments start from plain oscillators, the drums from sines and noise, and each shapes its
 * signal with filters and a gain curve before returning it. LoopMixer adds such signals to two
 * channel buffers whose length never changes, wrapping at the end. Its echo is only stored as
 * settings, and the echo and the final level are worked out on a copy when the interleaved mix is
 * taken.
 */
#include "tools/datakit/content/music_synth.h"

#include <algorithm>
#include <cmath>

namespace karvossa {

namespace {

// The hold is counted from the start of the signal and includes the attack, so the attack must not
// be longer than the hold or the gain jumps. The release is a squared ramp: halfway through it the
// gain is 0.5 * 0.5 = 0.25.
void envelope(Signal& s, float attack, float hold, float release) {
  // At least one sample, because attack and release are both used as divisors.
  const size_t a = std::max<size_t>(1, sampleCount(attack));
  const size_t h = sampleCount(hold);
  const size_t r = std::max<size_t>(1, sampleCount(release));
  for (size_t i = 0; i < s.size(); ++i) {
    float g = 1;
    if (i < a) {
      g = static_cast<float>(i) / static_cast<float>(a);
    } else if (i > h) {
      g = std::max(0.0f, 1.0f - static_cast<float>(i - h) / static_cast<float>(r));
      g *= g;
    }
    s[i] *= g;
  }
}

// Two saws a few cents apart, and a sine an octave below them at subGain.
Signal detunedSaws(float hz, float seconds, float subGain = 0) {
  Signal s(sampleCount(seconds));
  // At 440 Hz the saws run at 441.32 and 438.68 Hz, so they beat about 2.6 times a second.
  OscillatorPhase sharp(s.size(), hz * 1.003f, hz * 1.003f);
  OscillatorPhase flat(s.size(), hz * 0.997f, hz * 0.997f);
  for (float& v : s) {
    v = sawWave(sharp.next());
    v += 1.0f * sawWave(flat.next());
  }
  if (subGain > 0) {
    OscillatorPhase sub(s.size(), hz * 0.5f, hz * 0.5f);
    for (float& v : s) v += subGain * sineWave(sub.next());
  }
  return s;
}

}  // namespace

// Twelve steps double the frequency: 69 gives 440 Hz, 81 gives 880 Hz. Fractional notes are in
// between.
float midiHz(float note) { return 440.0f * std::pow(2.0f, (note - 69.0f) / 12.0f); }

Signal padNote(float hz, float seconds, float cutoff) {
  const float release = 1.5f;
  // The release is added to the length so that the fade ends inside the signal instead of being
  // cut off.
  Signal s = detunedSaws(hz, seconds + release, 0.6f);
  lowpass(s, cutoff);
  lowpass(s, cutoff);
  // A 1 s note rises over 0.4 s; from 2 s on the rise stays at 0.8 s. This keeps the attack within
  // the hold.
  envelope(s, std::min(0.8f, seconds * 0.4f), seconds, release);
  return s;
}

Signal pianoNote(float hz) {
  const float seconds = 3.5f;
  Signal s(sampleCount(seconds), 0);
  const float amplitude[] = {1.0f, 0.45f, 0.22f, 0.1f};
  for (int k = 0; k < 4; ++k) {
    // Partials are stretched a little above whole multiples: the fourth lies at 4 * 1.0072 = 4.029
    // times hz. Higher ones also get a shorter time constant, 1.4 s down to 0.35 s, so the tone
    // darkens as it rings.
    const float f = hz * (k + 1) * (1 + 0.0008f * k * k);
    OscillatorPhase partial(s.size(), f, f);
    const float timeConstant = 1.4f / (1 + k);
    for (size_t i = 0; i < s.size(); ++i) {
      const float t = static_cast<float>(i) / kSoundRate;
      s[i] += amplitude[k] * (sineWave(partial.next()) * decayGain(t, 0.004f, timeConstant));
    }
  }
  // The seed comes from the pitch, so a given note renders the same each time.
  Signal hammer = noise(0.02f, static_cast<uint32_t>(hz));
  lowpass(hammer, 3000);
  decay(hammer, 0.0005f, 0.005f);
  mix(s, hammer, 0.15f);
  return s;
}

Signal bassNote(float hz, float seconds, float cutoff) {
  Signal s = saw(seconds + 0.05f, hz, hz);
  mix(s, square(seconds + 0.05f, hz * 0.5f, hz * 0.5f), 0.5f);
  lowpass(s, cutoff);
  lowpass(s, cutoff);
  envelope(s, 0.005f, seconds, 0.05f);
  return s;
}

Signal brassNote(float hz, float seconds) {
  const float release = 0.4f;
  Signal s = detunedSaws(hz, seconds + release);
  // A bright and a dark low-pass of the same saws, the blend swelling towards the bright one.
  const float brightCoefficient = onePoleCoefficient(2400);
  const float darkCoefficient = onePoleCoefficient(500);
  float bright = 0, dark = 0;
  // The note length must be above 0, since the swell is a divisor below. The blend stops at 0.6,
  // which leaves 0.4 of the dark signal in even at full swell.
  const float swell = std::min(0.3f, seconds * 0.5f);
  for (size_t i = 0; i < s.size(); ++i) {
    bright += brightCoefficient * (s[i] - bright);
    dark += darkCoefficient * (s[i] - dark);
    const float t = static_cast<float>(i) / kSoundRate;
    const float b = std::min(t / swell, 1.0f) * 0.6f;
    s[i] = b * bright + (1 - b) * dark;
  }
  envelope(s, 0.06f, seconds, release);
  return s;
}

Signal pluckNote(float hz, float cutoff) {
  Signal s = square(0.6f, hz, hz, 0.25f);
  lowpass(s, cutoff);
  decay(s, 0.002f, 0.12f);
  return s;
}

Signal kickDrum() {
  Signal s = sine(0.45f, 140, 42);
  decay(s, 0.001f, 0.14f);
  Signal click = noise(0.01f, 5);
  lowpass(click, 4000);
  mix(s, click, 0.3f);
  return s;
}

Signal snareDrum(uint32_t seed) {
  Signal s = noise(0.3f, seed);
  bandpass(s, 2500, 1800, 0.8f);
  decay(s, 0.001f, 0.07f);
  Signal body = sine(0.3f, 210, 170);
  decay(body, 0.001f, 0.05f);
  mix(s, body, 0.6f);
  return s;
}

Signal hiHat(uint32_t seed, bool open) {
  Signal s = noise(open ? 0.4f : 0.08f, seed);
  highpass(s, 7000);
  highpass(s, 7000);
  decay(s, 0.0005f, open ? 0.12f : 0.02f);
  return s;
}

Signal timpani(float hz, uint32_t seed) {
  // The pitch starts a tenth sharp and settles on hz.
  Signal s = sine(1.5f, hz * 1.1f, hz);
  decay(s, 0.003f, 0.5f);
  Signal skin = noise(1.5f, seed);
  lowpass(skin, 300);
  decay(skin, 0.002f, 0.2f);
  mix(s, skin, 1.5f);
  return s;
}

LoopMixer::LoopMixer(float seconds) : left_(sampleCount(seconds), 0), right_(sampleCount(seconds), 0) {}

// Equal-power panning: the squares of both gains add up to gain squared, so a centred note gets
// 0.707 of the gain on each side. Pan must stay within -1 to 1, or a square root turns negative.
void LoopMixer::add(const Signal& s, float at, float gain, float pan) {
  const size_t length = left_.size();
  const float l = gain * std::sqrt(0.5f * (1 - pan));
  const float r = gain * std::sqrt(0.5f * (1 + pan));
  // A start time past the end folds back into the loop, and a signal longer than the loop goes
  // round more than once. The loop must hold at least one sample.
  size_t index = sampleCount(at) % length;
  for (float v : s) {
    left_[index] += l * v;
    right_[index] += r * v;
    if (++index == length) index = 0;
  }
}

void LoopMixer::echo(float delaySeconds, float feedback, float wet) { echo_ = {delaySeconds, feedback, wet}; }

std::vector<float> LoopMixer::interleaved() const {
  const size_t length = left_.size();
  std::vector<float> out(length * 2);
  for (size_t i = 0; i < length; ++i) {
    out[2 * i] = left_[i];
    out[2 * i + 1] = right_[i];
  }
  float gain = echo_.wet;
  // Wet 0.3 with feedback 0.5 gives taps of 0.3, 0.15, 0.075 and 0.0375. Each tap reads the dry
  // channels, not the output, so echoes are not echoed again. With wet at 0 the loop never runs.
  for (int tap = 1; tap <= 4 && gain > 0; ++tap, gain *= echo_.feedback) {
    const size_t offset = (sampleCount(echo_.delaySeconds) * static_cast<size_t>(tap)) % length;
    // Odd taps cross over: the echo bounces between the sides.
    const std::vector<float>& fromLeft = tap % 2 ? right_ : left_;
    const std::vector<float>& fromRight = tap % 2 ? left_ : right_;
    for (size_t i = 0, j = offset; i < length; ++i) {
      out[2 * j] += gain * fromLeft[i];
      out[2 * j + 1] += gain * fromRight[i];
      if (++j == length) j = 0;
    }
  }
  // The tiny starting value keeps a silent mix from dividing by zero. As the whole mix is scaled
  // to its peak, the gains given to add() only matter relative to each other.
  float peak = 1e-9f;
  for (float v : out) peak = std::max(peak, std::fabs(v));
  const float scale = 0.8f / peak;  // headroom for the encoder's overshoot
  for (float& v : out) v *= scale;
  return out;
}

}  // namespace karvossa
