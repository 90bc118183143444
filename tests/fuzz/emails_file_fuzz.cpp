// emails.dat: any bytes read within bounds; the templates keep their reply limits, and a few turns of scheduling,
// delivery and answers with them stay bounded.
#include <cstddef>
#include <cstdint>
#include <memory>

#include "base/memory_reader.h"
#include "campaign/email_templates.h"
#include "campaign/profile.h"
#include "tests/fuzz/fuzz_check.h"

using namespace karvossa;
using karvossa::fuzz::check;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  MemoryReader in({data, size});
  emailTemplates.clear();
  if (!readEmailTemplates(in, emailTemplates)) return 0;
  check(emailTemplates.size() <= size / 8, "every template takes bytes of the file");
  for (const auto& [id, mail] : emailTemplates) {
    check(mail.offeredReplies >= 0 && mail.offeredReplies <= static_cast<int>(mail.replies.size()),
          "a template offers at most its replies");
    for (const EmailReply& reply : mail.replies) {
      check(!reply.hasFollowUp || emailTemplates.contains(reply.followUpId), "follow-ups are templates");
    }
  }

  // Not loaded (no name), so the turns write nothing.
  auto profile = std::make_unique<Profile>();
  profile->debt = 499990000;
  for (int turn = 0; turn < 6; ++turn) {
    profile->advanceTurn();
    for (int i = 0; i < static_cast<int>(profile->inbox.size()); ++i) {
      std::string subject, sender;
      bool read = false;
      profile->messageHeader(i, subject, sender, read);
      profile->openMessage(i);
      check(profile->replyCount(i) <= static_cast<int>(emailTemplates.at(profile->inbox[i].templateId).replies.size()),
            "a message offers at most its template's replies");
      if (profile->replyCount(i) > 0) profile->chooseReply(i, 0);
    }
  }
  emailTemplates.clear();
  return 0;
}
