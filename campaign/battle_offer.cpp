/*
 * Turns an offer into bytes and back, and refuses bytes whose values fall outside the accepted
 * ranges. write and read must handle the same fields in the same order, because nothing in the
 * stream marks where one ends. read fills the offer as it goes and checks most of it at the end,
 * so a false result can leave it partly filled.
 */
#include "campaign/battle_offer.h"

#include <algorithm>
#include <cmath>

#include "base/random.h"

namespace karvossa {

namespace {

void writeList(MemoryWriter& out, const std::vector<std::int32_t>& list) {
  out.writeUint32(static_cast<std::uint32_t>(list.size()));
  for (std::int32_t value : list) out.writeInt32(value);
}

// Each entry takes four bytes, so a count beyond the bytes left is damage, not a reason to allocate.
bool readList(BinaryReader& in, std::vector<std::int32_t>& list) {
  const std::uint32_t count = in.readUint32();
  if (count > in.bytesLeft() / 4) return false;
  list.resize(count);
  for (std::int32_t& value : list) value = in.readInt32();
  return true;
}

bool squadsAreFlyable(const std::vector<std::int32_t>& squads) {
  if (squads.size() > BattleOffer::kMaxSquads) return false;
  for (std::size_t i = 0; i < squads.size(); ++i) {
    // The search covers only the entries before i, so {0, 3, 3} fails at i = 2, where the second 3
    // finds the first. An empty list passes.
    const bool allowed = i == 0 ? squads[i] == 0 : squads[i] >= 1 && squads[i] <= 9;
    if (!allowed || std::find(squads.begin(), squads.begin() + i, squads[i]) != squads.begin() + i) return false;
  }
  return true;
}

bool classesExist(const std::vector<std::int32_t>& classes) {
  return std::all_of(classes.begin(), classes.end(), isShipClass);
}

}  // namespace

bool isShipClass(std::int32_t id) { return (id >= 0 && id <= 13) || id == 15; }

void BattleOffer::reset() {
  const std::uint32_t keptSeed = seed;
  *this = BattleOffer{};
  seed = keptSeed;
}

void BattleOffer::write(MemoryWriter& out) const {
  out.writeUint32(seed ^ kRandomSeedConstant);
  writeList(out, squads);
  writeList(out, enemyClasses);
  writeList(out, reinforcementClasses);
  out.writeFloat(reinforcementThreshold);
  out.writeInt32(reward);
  out.writeFloat(difficulty);
  out.writeUint8(static_cast<std::uint8_t>(kind));
  out.writeInt32(battleId);
  if (kind == BattleKind::Asteroids) {
    // Truncated toward zero; an amount beyond the 32-bit range (or not a number) cannot be kept as one.
    const bool storable = asteroidAmount > -2147483648.0f && asteroidAmount < 2147483648.0f;
    out.writeInt32(storable ? static_cast<std::int32_t>(asteroidAmount) : 0);
    out.writeFloat(fieldSize);
  }
}

bool BattleOffer::read(BinaryReader& in) {
  // The reset also supplies the asteroid defaults, which stay in place for the kinds that store no
  // field.
  reset();
  seed = in.readUint32() ^ kRandomSeedConstant;
  if (!readList(in, squads) || !readList(in, enemyClasses) || !readList(in, reinforcementClasses)) return false;
  reinforcementThreshold = in.readFloat();
  reward = in.readInt32();
  difficulty = in.readFloat();
  const std::uint8_t storedKind = in.readUint8();
  battleId = in.readInt32();
  if (storedKind != 0 && storedKind != 3 && storedKind != 5) return false;
  kind = static_cast<BattleKind>(storedKind);
  if (kind == BattleKind::Asteroids) {
    // A negative amount written as a signed number comes back huge here: -5 reads as 4294967291
    // and fails the limit below.
    asteroidAmount = static_cast<float>(in.readUint32());
    fieldSize = in.readFloat();
    // The field size test is negated so that a NaN, which fails both comparisons, is refused too.
    if (asteroidAmount > kMaxAsteroidAmount || !(fieldSize >= 0 && fieldSize <= kMaxFieldSize)) return false;
  }
  const bool difficultyFits = std::isfinite(difficulty) && (holdsBattle() ? difficulty > 0 : difficulty >= 0);
  return squadsAreFlyable(squads) && classesExist(enemyClasses) && classesExist(reinforcementClasses) &&
         difficultyFits && std::isfinite(reinforcementThreshold);
}

}  // namespace karvossa
