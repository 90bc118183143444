// The record of one offered battle: made by the campaign, shown by the mission screen, copied and flown by the
// battle. Its seed is held XOR the scramble constant (kRandomSeedConstant); player.dat stores the plain value.
#pragma once

#include <cstdint>
#include <vector>

#include "base/binary_reader.h"
#include "base/memory_writer.h"

namespace karvossa {

enum class BattleKind : std::int32_t {
  Standard = 0,
  Final = 3,      // the campaign's last battle: no debt credit, no carrier phase, the turn stays
  Attract = 4,    // the battle behind the menus; never stored in a profile
  Asteroids = 5,  // the only kind whose asteroid field player.dat keeps
};

struct BattleOffer {
  static constexpr int kMaxSquads = 10;
  // Limits of a stored asteroid field: four times a dense field's asteroids per cell, and a radius of a few
  // battle areas, so that a damaged file cannot ask the World for an endless field.
  static constexpr float kMaxAsteroidAmount = 1000;
  static constexpr float kMaxFieldSize = 3000;

  std::uint32_t seed = 0;
  std::vector<std::int32_t> squads;  // the player's squad 0 first, then distinct squads 1 to 9
  std::vector<std::int32_t> enemyClasses;
  std::vector<std::int32_t> reinforcementClasses;
  float reinforcementThreshold = 0.5f;
  std::int32_t reward = 0;
  float difficulty = 0;
  BattleKind kind = BattleKind::Standard;
  std::int32_t battleId = -1;
  float asteroidAmount = 0;
  float fieldSize = 700;

  // Every field back to its default but the seed.
  void reset();
  // The player.dat form of the offer.
  void write(MemoryWriter& out) const;
  // Resets, then reads the player.dat form. False when the bytes run out or the offer is none the campaign
  // makes: lists longer than the bytes left, squads that break the rule above, unknown ship classes, a kind
  // other than 0, 3 or 5, a field beyond the limits above, a difficulty that is not a finite number, or one
  // that is not positive in an offer with squads (an offer without squads is a free slot, difficulty 0).
  bool read(BinaryReader& in);
  // A battle to fly: the free slots of a mission turn hold reset offers, without squads.
  bool holdsBattle() const { return !squads.empty(); }

  bool operator==(const BattleOffer&) const = default;
};

// The ship type ids a battle can field: 0 to 13 and 15.
bool isShipClass(std::int32_t id);

}  // namespace karvossa
