/*
 * Adds one battle's statistics to a pilot's career and stores the record as a fixed run of fields.
 * Nothing in the stream marks a field, so write and read must keep the same order and widths.
 * addStats leaves battles and timesDowned to its caller.
 */
#include "campaign/pilot_record.h"

namespace karvossa {

void PilotRecord::addStats(const PilotStats& stats) {
  career.shotsFired += stats.shots;
  career.damageFired += stats.damageFired;
  career.enemyHits += stats.enemyHits;
  career.enemyDamage += stats.enemyDamage;
  career.friendlyHits += stats.mateHits;
  career.friendlyDamage += stats.mateDamage;
  career.damageTaken += stats.damageTaken;
}

void PilotRecord::write(MemoryWriter& out) const {
  out.writeUint32(battles);
  out.writeUint32(timesDowned);
  // The rank passes through int8_t: -1 is stored as 255, and read casts that byte back to -1.
  out.writeUint8(static_cast<std::uint8_t>(static_cast<std::int8_t>(rank)));
  out.writeInt32(career.shotsFired);
  out.writeFloat(career.damageFired);
  out.writeInt32(career.enemyHits);
  out.writeFloat(career.enemyDamage);
  out.writeInt32(career.friendlyHits);
  out.writeFloat(career.friendlyDamage);
  out.writeFloat(career.damageTaken);
}

void PilotRecord::read(BinaryReader& in) {
  battles = in.readUint32();
  timesDowned = in.readUint32();
  rank = static_cast<std::int8_t>(in.readUint8());
  career.shotsFired = in.readInt32();
  career.damageFired = in.readFloat();
  career.enemyHits = in.readInt32();
  career.enemyDamage = in.readFloat();
  career.friendlyHits = in.readInt32();
  career.friendlyDamage = in.readFloat();
  career.damageTaken = in.readFloat();
}

}  // namespace karvossa
