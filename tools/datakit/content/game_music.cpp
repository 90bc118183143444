/*
 * Composes six looping tracks in code and stores them in the data set as Ogg Vorbis. Each track
 * function fixes a beat length, sizes a LoopMixer to a whole number of bars, walks the bars adding
 * notes at computed times, then applies an echo and returns interleaved stereo. Notes are fetched
 * from a NoteCache under string keys, so a repeated note is asked for by the same key. Mixer and
 * cache are locals of each track, which lets the tracks run on separate threads; the encoded
 * results join the data set afterwards, in table order.
 */
#include "tools/datakit/content/game_music.h"

#include <algorithm>
#include <thread>

#include "base/random.h"
#include "tools/datakit/content/data_set.h"
#include "tools/datakit/content/music_synth.h"
#include "tools/datakit/formats/ogg_writer.h"

namespace karvossa {

namespace {

// Vorbis quality: small files and a quick build; the material is soft synthesis.
constexpr float kQuality = 0.0f;

// A chord as MIDI notes.
using Chord = std::vector<float>;

// Note times are multiples of this beat, so changing it moves the whole track and its length
// together. At 60.0f / 132 a beat is 0.4545 s and a bar of four beats 1.818 s.
struct Grid {
  float beat;  // seconds
  float bar() const { return beat * 4; }
};

// Length and cutoff belong in the cache key because they shape the waveform; gain and pan are
// applied at mixing and stay out of it. Pan alternates by index, so a chord of three has its outer
// notes on one side and its middle note on the other.
void padChord(LoopMixer& mix, NoteCache& cache, const Chord& chord, float at, float seconds, float cutoff, float gain) {
  for (size_t i = 0; i < chord.size(); ++i) {
    const float hz = midiHz(chord[i]);
    const Signal& note =
        cache.get("pad" + std::to_string(chord[i]) + "/" + std::to_string(seconds) + "/" + std::to_string(cutoff),
                  [&] { return padNote(hz, seconds, cutoff); });
    mix.add(note, at, gain, i % 2 ? 0.35f : -0.35f);
  }
}

const Signal& piano(NoteCache& cache, float note) {
  return cache.get("piano" + std::to_string(note), [note] { return pianoNote(midiHz(note)); });
}

// menu1: slow, dark pads in A minor with a distant pulse.
std::vector<float> menuTrack() {
  const Grid g{60.0f / 70};
  // Twenty bars of 3.43 s make 68.6 s. The eight chords go round two and a half times, so the loop
  // returns to the first chord from the fourth.
  const int bars = 20;
  LoopMixer mix(g.bar() * bars);
  NoteCache cache;
  const Chord progression[] = {{57, 60, 64}, {53, 57, 60}, {48, 55, 64}, {55, 59, 62},
                               {57, 60, 64}, {50, 53, 57}, {52, 56, 59}, {52, 55, 59}};
  // This reference is used in every bar while further notes enter the cache, so cached signals
  // must stay where they are as the cache grows.
  const Signal& pulse = cache.get("pulse", [] { return pluckNote(midiHz(45), 500); });
  for (int bar = 0; bar < bars; ++bar) {
    const Chord& chord = progression[bar % 8];
    const float at = bar * g.bar();
    padChord(mix, cache, chord, at, g.bar(), 900, 0.25f);
    // The bass depends only on the chord's first note, so chords that share it, such as the two on
    // 57, share one key. It sounds an octave lower and is rendered for nine tenths of a bar.
    const Signal& bass = cache.get("bass" + std::to_string(chord[0]),
                                   [&] { return bassNote(midiHz(chord[0] - 12), g.bar() * 0.9f, 300); });
    mix.add(bass, at, 0.35f, 0);
    for (int beat = 0; beat < 4; ++beat) mix.add(pulse, at + beat * g.beat, bar < 4 ? 0.1f : 0.18f, 0.2f);
    // Bars 3, 7, 11, 15 and 19 get one piano note on the third beat: the chord's last note an
    // octave up, 62 + 12 = 74 in bar 3.
    if (bar % 4 == 3) mix.add(piano(cache, chord[2] + 12), at + 2 * g.beat, 0.12f, -0.5f);
  }
  mix.echo(g.beat * 0.75f, 0.5f, 0.35f);
  return mix.interleaved();
}

// cell: a low D drone and a few piano notes, sparse and slow.
std::vector<float> cellTrack() {
  const Grid g{1.0f};
  const int bars = 16;
  LoopMixer mix(g.bar() * bars);
  NoteCache cache;
  // Drone and fifth are two bars (8 s) long and the loop below steps by two bars, so each new one
  // starts as the last reaches its rendered length. Change the length and the step together.
  const Signal& drone = cache.get("drone", [&] { return padNote(midiHz(38), g.bar() * 2, 350); });
  const Signal& fifth = cache.get("fifth", [&] { return padNote(midiHz(45), g.bar() * 2, 300); });
  for (int bar = 0; bar < bars; bar += 2) {
    mix.add(drone, bar * g.bar(), 0.4f, -0.2f);
    mix.add(fifth, bar * g.bar(), 0.25f, 0.2f);
  }
  const float scale[] = {62, 65, 67, 69, 72, 74, 77};
  // The fixed seed makes the tune repeatable. Each note draws its pitch, then its beat, then its
  // pan, so an added or reordered draw changes every note after it.
  Random random(0xCE11);
  for (int bar = 0; bar < bars; ++bar) {
    const int notes = bar % 4 == 3 ? 1 : 2;
    for (int n = 0; n < notes; ++n) {
      const float note = scale[random.next() % 7];
      // The first note lands on beat 0 or 1 of the bar and the second on beat 2 or 3, so the two
      // never start together.
      const float at = bar * g.bar() + (n * 2 + random.next() % 2) * g.beat;
      mix.add(piano(cache, note), at, 0.3f, random.signedUnit() * 0.5f);
    }
  }
  mix.echo(0.75f, 0.45f, 0.3f);
  return mix.interleaved();
}

// intro music: pads alone, then bass and soft drums, then the full ensemble with brass and timpani; the last
// two bars let the ensemble go and the pads settle back to the opening's level, so a story that outlasts the
// track comes round without a drop.
std::vector<float> introTrack() {
  const Grid g{60.0f / 90};
  const int bars = 24;
  const int codaBars = 2;
  LoopMixer mix(g.bar() * bars);
  NoteCache cache;
  const Chord progression[] = {{50, 57, 62, 65}, {46, 53, 58, 62}, {48, 55, 60, 64}, {45, 52, 57, 61}};
  const Signal& kick = cache.get("kick", kickDrum);
  for (int bar = 0; bar < bars; ++bar) {
    const Chord& chord = progression[bar % 4];
    const float at = bar * g.bar();
    const int fromEnd = bars - bar;  // 1 on the last bar
    const bool coda = fromEnd <= codaBars;
    // Brighter and louder section by section; the ensemble thins over the three bars before the coda, whose
    // pads are the opening's.
    const float build = coda ? 0.0f : static_cast<float>(bar / 8) / 3;
    // With 24 bars and a two-bar coda, bar 18 still gives 1.0, bars 19, 20 and 21 give 0.75, 0.5
    // and 0.25, and the coda gives 0.
    const float ensemble = coda ? 0.0f : std::min(1.0f, 0.25f * static_cast<float>(fromEnd - codaBars));
    // The integer division in build steps once every eight bars through 0, 1/3 and 2/3, so the
    // cutoff goes 600, 1200, 1800 and the gain 0.24, 0.26, 0.28.
    padChord(mix, cache, chord, at, g.bar(), 600 + 1800 * build, 0.24f + 0.06f * build);
    if (bar >= 8 && !coda) {
      const Signal& bass = cache.get("ib" + std::to_string(chord[0]),
                                     [&] { return bassNote(midiHz(chord[0] - 12), g.beat * 1.9f, 400); });
      mix.add(bass, at, 0.4f * ensemble, 0);
      mix.add(bass, at + 2 * g.beat, 0.35f * ensemble, 0);
      mix.add(kick, at, 0.4f * ensemble, 0);
      mix.add(kick, at + 2.5f * g.beat, 0.25f * ensemble, 0);
    }
    if (bar >= 16 && !coda) {
      // Brass plays the third and fourth notes of the chord, so each chord in this progression
      // needs four notes.
      const Signal& brass =
          cache.get("br" + std::to_string(chord[2]), [&] { return brassNote(midiHz(chord[2]), g.bar() * 0.9f); });
      mix.add(brass, at, 0.22f * ensemble, -0.3f);
      const Signal& top =
          cache.get("bt" + std::to_string(chord[3]), [&] { return brassNote(midiHz(chord[3]), g.bar() * 0.9f); });
      mix.add(top, at, 0.18f * ensemble, 0.3f);
      const Signal& timp =
          cache.get("ti" + std::to_string(chord[0]), [&] { return timpani(midiHz(chord[0] - 12), 7); });
      mix.add(timp, at, 0.5f * ensemble, 0);
      mix.add(timp, at + 3 * g.beat, 0.3f * ensemble, 0);
    }
    // This is bar 22, where ensemble is already 0, so the stroke has its own gain. It shares its
    // cache key with the timpani above, and both must render the same note.
    if (bar == bars - codaBars) {
      // One soft timpani stroke marks the release.
      mix.add(cache.get("ti" + std::to_string(chord[0]), [&] { return timpani(midiHz(chord[0] - 12), 7); }), at, 0.3f,
              0);
    }
  }
  mix.echo(g.beat, 0.4f, 0.25f);
  return mix.interleaved();
}

// One bar of drums starting at the given time. The keys are fixed names, so in a cache shared with
// other notes they must not be used for anything else.
void drumBar(LoopMixer& mix, NoteCache& cache, float at, const Grid& g, bool fill) {
  const Signal& kick = cache.get("kick", kickDrum);
  const Signal& snare = cache.get("snare", [] { return snareDrum(11); });
  const Signal& closed = cache.get("hat", [] { return hiHat(12, false); });
  const Signal& open = cache.get("open", [] { return hiHat(13, true); });
  for (float k : {0.0f, 1.5f, 2.0f}) mix.add(kick, at + k * g.beat, 0.55f, 0);
  for (float s : {1.0f, 3.0f}) mix.add(snare, at + s * g.beat, 0.35f, 0.1f);
  // Eight half-beat strokes, the ones between beats softer; the last is the open hat, leading into
  // the next bar.
  for (int h = 0; h < 8; ++h) mix.add(h == 7 ? open : closed, at + h * 0.5f * g.beat, h % 2 ? 0.1f : 0.16f, -0.3f);
  if (fill) {
    // Four quarter-beat snare strokes from beat 3 to 3.75, rising in gain from 0.2 to 0.35 and
    // moving across the stereo field, on top of the regular snare on beat 3.
    for (int f = 0; f < 4; ++f) mix.add(snare, at + (3 + f * 0.25f) * g.beat, 0.2f + 0.05f * f, -0.2f + 0.15f * f);
  }
}

// battle1: 132 beats a minute in E minor, a sixteenth-note bass ostinato, drums and tense chords.
std::vector<float> battleTrack() {
  const Grid g{60.0f / 132};
  const int bars = 36;
  LoopMixer mix(g.bar() * bars);
  NoteCache cache;
  const Chord progression[] = {{52, 55, 59}, {48, 52, 55}, {45, 48, 52}, {47, 51, 54}};
  // Semitone offsets from the bass root, one for each sixteenth of the bar. Over the first chord
  // the root is 52 - 12 = 40, so an offset of 7 sounds 47.
  const float ostinato[] = {0, 0, 12, 0, 7, 0, 12, 10, 0, 0, 12, 0, 7, 5, 3, 2};
  const float melody[] = {76, 74, 71, 74, 76, 79, 78, 74};
  for (int bar = 0; bar < bars; ++bar) {
    const Chord& chord = progression[bar % 4];
    const float at = bar * g.bar();
    const bool intro = bar < 4;
    // Drums enter at bar 4, and the fill comes in bars 7, 15, 23 and 31, the last of each group of
    // eight.
    if (!intro) drumBar(mix, cache, at, g, bar % 8 == 7);
    for (int s = 0; s < 16; ++s) {
      const float note = chord[0] - 12 + ostinato[s];
      const Signal& b =
          cache.get("bb" + std::to_string(note), [&] { return bassNote(midiHz(note), g.beat * 0.22f, 900); });
      mix.add(b, at + s * 0.25f * g.beat, 0.3f, 0);
    }
    for (int stab = 0; stab < 2; ++stab) {
      for (size_t i = 0; i < chord.size(); ++i) {
        const Signal& c =
            cache.get("st" + std::to_string(chord[i]), [&] { return brassNote(midiHz(chord[i] + 12), g.beat * 0.4f); });
        mix.add(c, at + (stab == 0 ? 0.0f : 2.5f) * g.beat, 0.12f, i == 0 ? -0.4f : (i == 1 ? 0.0f : 0.4f));
      }
    }
    padChord(mix, cache, chord, at, g.bar(), 1200, 0.1f);
    // The lead plays for sixteen bars. Its eight notes span two bars: even bars take the first
    // four, odd bars the rest.
    if (bar >= 12 && bar < 28) {
      for (int n = 0; n < 4; ++n) {
        const float note = melody[(bar % 2) * 4 + n];
        const Signal& lead =
            cache.get("ld" + std::to_string(note), [&] { return brassNote(midiHz(note), g.beat * 0.9f); });
        mix.add(lead, at + n * g.beat, 0.16f, 0.15f);
      }
    }
  }
  mix.echo(g.beat * 0.75f, 0.35f, 0.18f);
  return mix.interleaved();
}

// battle5: the battle opening, an urgent horn call over timpani and a pedal in E minor.
std::vector<float> openingTrack() {
  const Grid g{0.5f};
  const int bars = 32;
  LoopMixer mix(g.bar() * bars);
  NoteCache cache;
  const float call[] = {64, 71, 69, 71, 72, 71, 67, 69};
  const Chord chords[] = {{40, 52, 59}, {40, 52, 60}, {40, 50, 57}, {40, 51, 59}};
  for (int bar = 0; bar < bars; ++bar) {
    const float at = bar * g.bar();
    // Each chord holds for two bars, so the cycle takes eight bars and fits the 32-bar loop four
    // times.
    const Chord& chord = chords[(bar / 2) % 4];
    padChord(mix, cache, chord, at, g.bar(), 800, 0.16f);
    const Signal& timp = cache.get("tim", [] { return timpani(midiHz(40), 3); });
    for (float t : {0.0f, 0.75f, 1.5f, 3.0f, 3.5f}) mix.add(timp, at + t * g.beat, 0.45f, 0);
    // The horn plays in the first two bars of every four, half the call in each, then rests for
    // two.
    if (bar % 4 < 2) {
      const int half = bar % 4;
      for (int n = 0; n < 4; ++n) {
        const float note = call[half * 4 + n];
        const Signal& horn =
            cache.get("hn" + std::to_string(note), [&] { return brassNote(midiHz(note - 12), g.beat * 0.95f); });
        mix.add(horn, at + n * g.beat, 0.3f, -0.2f);
      }
    }
    if (bar >= 8) {
      const Signal& snare = cache.get("sn", [] { return snareDrum(21); });
      for (int s = 0; s < 8; ++s) mix.add(snare, at + s * 0.5f * g.beat, s % 2 ? 0.08f : 0.14f, 0.3f);
    }
  }
  mix.echo(g.beat * 1.5f, 0.4f, 0.25f);
  return mix.interleaved();
}

// shortone: a sting, then a calm resolving pad that enters under the sting's tail and carries on until the
// track comes round again.
std::vector<float> stingTrack() {
  const Grid g{0.75f};
  const int bars = 20;
  LoopMixer mix(g.bar() * bars);
  NoteCache cache;
  const Chord sting[] = {{50, 57, 62, 66}, {55, 59, 62, 67}};
  // The second chord starts half a bar, 1.5 s, after the first; the two timpani strokes below fall
  // at the same two times.
  for (int i = 0; i < 2; ++i) {
    for (size_t n = 0; n < sting[i].size(); ++n) {
      const Signal& b = cache.get("s" + std::to_string(sting[i][n]),
                                  [&] { return brassNote(midiHz(sting[i][n]), g.bar() * (i ? 1.5f : 0.5f)); });
      mix.add(b, i * g.bar() * 0.5f, 0.25f, -0.4f + 0.27f * n);
    }
  }
  mix.add(cache.get("t", [] { return timpani(midiHz(43), 9); }), 0, 0.6f, 0);
  mix.add(cache.get("t2", [] { return timpani(midiHz(43), 10); }), g.bar() * 0.5f, 0.6f, 0);
  const Chord calm[] = {{55, 59, 62}, {52, 55, 59}, {48, 52, 55}, {50, 54, 57}};
  for (int bar = 2; bar < bars; ++bar) {
    // Chords change every two bars counted from bar 2, so bars 2 and 3 take the first, and bars 18
    // and 19 come back to it.
    const Chord& chord = calm[((bar - 2) / 2) % 4];
    padChord(mix, cache, chord, bar * g.bar(), g.bar(), 700, 0.15f);
    if (bar % 2 == 0) mix.add(piano(cache, chord[2] + 12), bar * g.bar() + g.beat, 0.15f, 0.3f);
  }
  mix.echo(g.beat, 0.4f, 0.3f);
  return mix.interleaved();
}

}  // namespace

void addGameMusic(DataSet& dataSet) {
  const std::pair<const char*, std::vector<float> (*)()> recipes[] = {
      {"menu1", menuTrack},     {"cell", cellTrack},       {"intro music", introTrack},
      {"battle1", battleTrack}, {"battle5", openingTrack}, {"shortone", stingTrack}};
  // Sized before the threads start, so each worker writes its own element without a lock and the
  // vector is never resized under them. The count must match the recipe table.
  std::vector<std::vector<uint8_t>> encoded(6);
  std::vector<std::thread> workers;
  for (size_t i = 0; i < 6; ++i) {
    // The index is captured by value because the loop variable moves on while the worker runs; the
    // arrays are captured by reference and must outlive it.
    workers.emplace_back(
        [&encoded, &recipes, i] { encoded[i] = encodeOggVorbis(recipes[i].second(), 2, kSoundRate, kQuality); });
  }
  // All workers must finish before their results are moved out and before the captured locals go
  // out of scope. Only the calling thread touches the data set.
  for (std::thread& worker : workers) worker.join();
  for (size_t i = 0; i < 6; ++i)
    dataSet.add(std::string("Music/Default/") + recipes[i].first + ".ogg", std::move(encoded[i]));
}

}  // namespace karvossa
