// The game's sound effects, synthesised: interface clicks and HUD cues, explosions and collisions, warp,
// shields and teleport, each weapon, the race weapon slots of races.cfg (Sounds/Races/<race>/<slot>.wav) and
// the ship engines and the fighters' boosts (Sounds/Ships/<race>_engine.wav, _boost.wav, _boost_loop.wav). Every
// sound is mono 16-bit at 44.1 kHz, at the level of its kind in the mix, and is written only as the .sound twin
// that the game reads for the .wav name it asks for.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace karvossa {

class DataSet;

struct SoundAsset {
  std::string name;  // the .wav name the game asks for
  bool looping;
  std::vector<int16_t> samples;
};

std::vector<SoundAsset> makeGameSounds();
void addGameSounds(DataSet& dataSet);

}  // namespace karvossa
