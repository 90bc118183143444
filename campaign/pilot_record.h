// The career of one pilot of the ten squads: battles flown, times downed, his place in the squad's last rating
// and the statistics of all his battles summed.
#pragma once

#include <cstdint>

#include "base/binary_reader.h"
#include "base/memory_writer.h"
#include "world/pilot_stats.h"

namespace karvossa {

struct CareerStats {
  std::int32_t shotsFired = 0;
  float damageFired = 0;
  std::int32_t enemyHits = 0;
  float enemyDamage = 0;  // the score
  std::int32_t friendlyHits = 0;
  float friendlyDamage = 0;
  float damageTaken = 0;

  bool operator==(const CareerStats&) const = default;
};

struct PilotRecord {
  std::uint32_t battles = 0;
  std::uint32_t timesDowned = 0;
  int rank = -1;  // 0 best to 9 worst in the squad's last rating; -1 while never rated
  CareerStats career;
  float lastScore = 0;  // the rating score of the last won battle; not saved

  // Adds one battle's statistics into the career.
  void addStats(const PilotStats& stats);
  // The 37-byte player.dat form (rank as one signed byte).
  void write(MemoryWriter& out) const;
  void read(BinaryReader& in);
};

struct SquadPilotRecord {
  std::uint32_t number = 0;  // prisoner number value, below 260,000,000
  PilotRecord record;
};

}  // namespace karvossa
