/*
 * Turns a profile into the bytes of player.dat and back. encodePlayerFile and readProfile walk the
 * same fields in the same order, and variable lists are preceded by their count, so a field added
 * to one must be added to the other at the same place. Reading fills a local ProfileData, stops at
 * the first bad value and hands the result over only at the very end.
 */
#include "campaign/player_file.h"

#include "base/memory_reader.h"
#include "base/memory_writer.h"
#include "campaign/counted_text.h"

namespace karvossa {

namespace {

// A count of entries of at least entryBytes each, checked against what the file still holds.
bool readCount(MemoryReader& in, std::size_t entryBytes, std::uint32_t& count) {
  // Dividing the bytes left avoids the overflow that count * entryBytes could have. With 20 bytes
  // left and entries of 9 bytes, a count of 2 passes and 3 fails, so a damaged count never leads
  // to a huge resize.
  count = in.readUint32();
  return count <= in.bytesLeft() / entryBytes;
}

bool readOffers(MemoryReader& in, ProfileData& profile) {
  // A one-byte count makes at most 255 offers, so it needs no check against the bytes left.
  const std::uint8_t count = in.readUint8();
  profile.offers.resize(count);
  for (BattleOffer& offer : profile.offers) {
    if (!offer.read(in)) return false;
  }
  // The campaign selects only a battle, which the mission screen then flies.
  const std::int32_t selected = profile.selectedOffer;
  // With 3 offers the accepted values are -1 and 0 to 2, and the chosen offer must also hold a
  // battle. The range test comes first because the index is used right after it.
  return selected == -1 || (selected >= 0 && selected < static_cast<std::int32_t>(count) &&
                            profile.offers[static_cast<std::size_t>(selected)].holdsBattle());
}

bool readMail(MemoryReader& in, ProfileData& profile) {
  std::uint32_t count = 0;
  // Nine bytes is the smallest inbox entry: a 4-byte template id, the read byte and a 4-byte reply
  // count. The replies themselves are checked by their own count below.
  if (!readCount(in, 9, count)) return false;
  profile.inbox.resize(count);
  for (InboxEntry& entry : profile.inbox) {
    entry.templateId = in.readUint32();
    entry.read = in.readUint8() != 0;
    std::uint32_t replies = 0;
    if (!readCount(in, 4, replies)) return false;
    entry.offeredReplies.resize(replies);
    for (std::uint32_t& reply : entry.offeredReplies) reply = in.readUint32();
  }
  if (!readCount(in, 8, count)) return false;
  profile.schedule.resize(count);
  for (ScheduledEmail& scheduled : profile.schedule) {
    scheduled.templateId = in.readUint32();
    scheduled.dueTurn = in.readInt32();
  }
  if (!readCount(in, 8, count)) return false;
  for (std::uint32_t i = 0; i < count; ++i) {
    const std::uint32_t id = in.readUint32();
    // An id that occurs twice keeps the turn read last.
    profile.lastSent[id] = in.readInt32();
  }
  return true;
}

bool readProfile(MemoryReader& in, ProfileData& profile) {
  if (in.readUint16() != kPlayerFileVersion) return false;
  // The second header word, written as 1, is skipped whatever it holds.
  in.readUint16();
  // A profile is known by its name: without one it could be loaded but never saved.
  if (!readCountedText(in, profile.name) || profile.name.empty() || !readCountedText(in, profile.prisonerNumber)) {
    return false;
  }
  // The generator's state is stored XORed with the constant, and the same XOR here restores it.
  profile.random.setState(in.readUint32() ^ kRandomSeedConstant);
  profile.debt = in.readInt32();
  profile.turn = in.readInt32();
  profile.chosenShipClass = in.readInt32();
  if (profile.chosenShipClass != -1 && !isShipClass(profile.chosenShipClass)) return false;
  profile.ownRecord.read(in);
  // The squad pilots have no count in the file: there are always kSquadPilots of them, so changing
  // that constant changes the format.
  for (SquadPilotRecord& pilot : profile.squadPilots) {
    pilot.number = in.readUint32();
    pilot.record.read(in);
  }
  profile.selectedOffer = static_cast<std::int8_t>(in.readUint8());
  if (!readOffers(in, profile)) return false;
  std::uint32_t completed = 0;
  if (!readCount(in, 4, completed)) return false;
  for (std::uint32_t i = 0; i < completed; ++i) profile.completedBattles.insert(in.readInt32());
  if (!readMail(in, profile)) return false;
  profile.flags = in.readUint32();
  // The fixed fields above are read without a length check of their own, so this last test is what
  // rejects a file that ended too early.
  return !in.ranShort();
}

}  // namespace

std::vector<std::uint8_t> encodePlayerFile(const ProfileData& profile) {
  MemoryWriter out;
  out.writeUint16(kPlayerFileVersion);
  out.writeUint16(1);
  out.writeString32(profile.name);
  out.writeString32(profile.prisonerNumber);
  out.writeUint32(profile.random.state() ^ kRandomSeedConstant);
  out.writeInt32(profile.debt);
  out.writeInt32(profile.turn);
  out.writeInt32(profile.chosenShipClass);
  profile.ownRecord.write(out);
  for (const SquadPilotRecord& pilot : profile.squadPilots) {
    out.writeUint32(pilot.number);
    pilot.record.write(out);
  }
  out.writeUint8(static_cast<std::uint8_t>(static_cast<std::int8_t>(profile.selectedOffer)));
  out.writeUint8(static_cast<std::uint8_t>(profile.offers.size()));
  for (const BattleOffer& offer : profile.offers) offer.write(out);
  out.writeUint32(static_cast<std::uint32_t>(profile.completedBattles.size()));
  // A std::set is walked in ascending order, so equal sets of battles give equal bytes.
  for (std::int32_t id : profile.completedBattles) out.writeInt32(id);
  out.writeUint32(static_cast<std::uint32_t>(profile.inbox.size()));
  for (const InboxEntry& entry : profile.inbox) {
    out.writeUint32(entry.templateId);
    out.writeUint8(entry.read ? 1 : 0);
    out.writeUint32(static_cast<std::uint32_t>(entry.offeredReplies.size()));
    for (std::uint32_t reply : entry.offeredReplies) out.writeUint32(reply);
  }
  out.writeUint32(static_cast<std::uint32_t>(profile.schedule.size()));
  for (const ScheduledEmail& scheduled : profile.schedule) {
    out.writeUint32(scheduled.templateId);
    out.writeInt32(scheduled.dueTurn);
  }
  out.writeUint32(static_cast<std::uint32_t>(profile.lastSent.size()));
  for (const auto& [id, turn] : profile.lastSent) {
    out.writeUint32(id);
    out.writeInt32(turn);
  }
  out.writeUint32(profile.flags);
  return out.bytes();
}

bool decodePlayerFile(std::span<const std::uint8_t> bytes, ProfileData& profile) {
  MemoryReader in(bytes);
  ProfileData loaded;
  if (!readProfile(in, loaded)) return false;
  // Given a Profile, this assigns only its ProfileData part; the folder and the controls stay as
  // they were.
  profile = std::move(loaded);
  return true;
}

std::string decodeProfileName(BinaryReader& in) {
  if (in.bytesLeft() < 4 || in.readUint16() != kPlayerFileVersion) return "";
  in.readUint16();
  std::string name;
  return readCountedText(in, name) ? name : "";
}

}  // namespace karvossa
