/*
 * Parses mail records into a map by id, in two passes. The first reads the records in file order
 * and collects their follow-ups as record indexes; the second turns each index into the id of the
 * record at that place, since a reply may name a record that comes later. The first record cut
 * short ends the reading, and those before it are kept.
 */
#include "campaign/email_templates.h"

#include <algorithm>
#include <limits>

#include "campaign/counted_text.h"
#include "core/log.h"
#include "core/resource_file.h"

namespace karvossa {

std::map<std::uint32_t, EmailTemplate> emailTemplates;

namespace {

constexpr const char* kEmailsFileName = "emails.dat";

// A follow-up names a record by its index in the file; it becomes a template id once every record is read.
struct PendingFollowUp {
  // Stays 0 until readEmailTemplates fills it in, because readRecordBody is not given the id.
  std::uint32_t templateId;
  std::size_t replyIndex;
  std::int32_t recordIndex;
};

// A text needs its four length bytes, a reply those and its flag byte.
constexpr std::size_t kReplyBytes = 5;

// 1 week gives 1 turn, 3 weeks give 5. The sum is done in 64 bits and clamped because doubling a
// large 32-bit count would overflow.
std::int32_t intervalFromWeeks(std::int32_t weeks) {
  const std::int64_t turns = 2 * static_cast<std::int64_t>(weeks) - 1;
  return static_cast<std::int32_t>(std::clamp<std::int64_t>(turns, std::numeric_limits<std::int32_t>::min(),
                                                            std::numeric_limits<std::int32_t>::max()));
}

// The fields after the id; false when the bytes end first.
bool readRecordBody(BinaryReader& in, EmailTemplate& mail, std::vector<PendingFollowUp>& followUps) {
  in.readUint32();
  if (!readCountedText(in, mail.sender) || !readCountedText(in, mail.subject) || !readCountedText(in, mail.body))
    return false;
  // The fixed block read below: four 4-byte fields, two flag bytes, then the offered and reply
  // counts, 16 + 2 + 8 = 26.
  if (in.bytesLeft() < 26) return false;
  mail.trigger = in.readUint32();
  mail.level = in.readFloat();
  mail.rate = in.readFloat();
  mail.interval = intervalFromWeeks(in.readInt32());
  mail.repeatable = in.readUint8() != 0;
  const bool limited = in.readUint8() != 0;
  const std::int32_t offered = in.readInt32();
  const std::uint32_t count = in.readUint32();
  // Bounds the count before the allocation: 12 bytes hold at most 2 replies, so a count of 3 is
  // refused.
  if (count > in.bytesLeft() / kReplyBytes) return false;
  mail.replies.assign(count, EmailReply{});
  for (std::size_t i = 0; i < count; ++i) {
    EmailReply& reply = mail.replies[i];
    if (!readCountedText(in, reply.text) || in.bytesLeft() < 1) return false;
    reply.hasFollowUp = in.readUint8() != 0;
    if (!reply.hasFollowUp) continue;
    if (in.bytesLeft() < 4) return false;
    followUps.push_back({0, i, in.readInt32()});
  }
  const auto replyCount = static_cast<std::int32_t>(count);
  // Without the flag every reply is offered; with it, 5 offered of 3 present becomes 3, and a
  // negative count 0.
  mail.offeredReplies = limited ? std::clamp(offered, 0, replyCount) : replyCount;
  return true;
}

}  // namespace

bool readEmailTemplates(BinaryReader& in, std::map<std::uint32_t, EmailTemplate>& templates) {
  if (in.readUint32() != kEmailsFileVersion) return false;
  in.readUint32();
  const std::int32_t recordCount = in.readInt32();
  std::vector<std::uint32_t> recordIds;
  std::vector<PendingFollowUp> followUps;
  for (std::int32_t i = 0; i < recordCount; ++i) {
    std::string ignoredName;
    if (!readCountedText(in, ignoredName) || in.bytesLeft() < 4) break;
    const std::uint32_t id = in.readUint32();
    EmailTemplate mail;
    // Kept apart until the record is whole, so one cut short leaves an earlier record of the same
    // id as it was.
    std::vector<PendingFollowUp> recordFollowUps;
    if (!readRecordBody(in, mail, recordFollowUps)) break;
    // A later record with the same id replaces the earlier one and its follow-ups.
    std::erase_if(followUps, [id](const PendingFollowUp& f) { return f.templateId == id; });
    for (PendingFollowUp& followUp : recordFollowUps) followUp.templateId = id;
    templates[id] = std::move(mail);
    followUps.insert(followUps.end(), recordFollowUps.begin(), recordFollowUps.end());
    // Repeated ids are entered too, so that positions here match the file's record indexes.
    recordIds.push_back(id);
  }
  for (const PendingFollowUp& followUp : followUps) {
    // An index that is negative or past the last record read switches the follow-up off.
    const bool known = followUp.recordIndex >= 0 && followUp.recordIndex < static_cast<std::int64_t>(recordIds.size());
    EmailReply& reply = templates[followUp.templateId].replies[followUp.replyIndex];
    reply.hasFollowUp = known;
    if (known) reply.followUpId = recordIds[static_cast<std::size_t>(followUp.recordIndex)];
  }
  return true;
}

void loadEmailTemplates() {
  if (!emailTemplates.empty()) return;
  ResourceFile file;
  if (!file.open(kEmailsFileName)) {
    log.error() << "Could not read emails file." << std::endl;
    return;
  }
  if (!readEmailTemplates(file, emailTemplates)) log.error() << "Emails file is of wrong version." << std::endl;
}

}  // namespace karvossa
