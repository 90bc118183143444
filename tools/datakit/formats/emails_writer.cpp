/*
 * Writes a short header and then the mail records one after another, each string behind its byte
 * length. Records vary in size and no offsets are stored, so a reader has to walk them in order.
 */
#include "tools/datakit/formats/emails_writer.h"

#include "tools/datakit/formats/byte_writer.h"

namespace karvossa {

std::vector<uint8_t> writeEmailsFile(const std::vector<EmailsFileRecord>& records, uint32_t version) {
  ByteWriter out;
  out.u32(version);
  out.u32(0);
  out.i32(static_cast<int32_t>(records.size()));
  for (const EmailsFileRecord& record : records) {
    out.string32(record.name);
    out.u32(record.id);
    out.u32(0);
    out.string32(record.sender);
    out.string32(record.subject);
    out.string32(record.body);
    out.u32(record.trigger);
    out.f32(record.level);
    out.f32(record.rate);
    out.i32(record.weeks);
    out.u8(record.repeatable ? 1 : 0);
    out.u8(record.limited ? 1 : 0);
    out.i32(record.offered);
    out.u32(static_cast<uint32_t>(record.replies.size()));
    for (const EmailsFileReply& reply : record.replies) {
      out.string32(reply.text);
      out.u8(reply.followUpRecord ? 1 : 0);
      // The test asks whether an index is present, not whether it is nonzero, so a follow-up to
      // record 0 is still written. Without one the reply ends at the flag byte.
      if (reply.followUpRecord) out.i32(*reply.followUpRecord);
    }
  }
  return out.take();
}

}  // namespace karvossa
