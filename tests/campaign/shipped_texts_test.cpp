// The mail and archive of the generated data set load cleanly and keep the rules the campaign relies on.
#include <gtest/gtest.h>

#include <vector>

#include "base/memory_reader.h"
#include "campaign/archive.h"
#include "campaign/campaign_ending.h"
#include "campaign/email_templates.h"
#include "tests/support/file_fixtures.h"

namespace karvossa {
namespace {

std::vector<uint8_t> shippedFile(const char* name) {
  const std::string text = testing::readBytes(std::string(KARVOSSA_GAME_DIR) + "/Data/" + name);
  return {text.begin(), text.end()};
}

bool isPlainText(const std::string& text) {
  return std::all_of(text.begin(), text.end(), [](char c) { return c == '\n' || (c >= 32 && c <= 126); });
}

TEST(ShippedTexts, TheMailCoversEveryTriggerAndKeepsItsRules) {
  const std::vector<uint8_t> bytes = shippedFile("emails.dat");
  MemoryReader in(bytes);
  std::map<std::uint32_t, EmailTemplate> templates;
  ASSERT_TRUE(readEmailTemplates(in, templates));
  EXPECT_EQ(in.bytesLeft(), 0u);
  EXPECT_GE(templates.size(), 40u);
  std::set<std::uint32_t> triggers;
  bool repeatable = false, limited = false, followUps = false;
  for (const auto& [id, mail] : templates) {
    triggers.insert(mail.trigger);
    repeatable = repeatable || mail.repeatable;
    limited = limited || mail.offeredReplies < static_cast<std::int32_t>(mail.replies.size());
    if (mail.trigger == 1) {
      EXPECT_TRUE(mail.rate > 0 && mail.rate <= 1500) << id;
    }
    EXPECT_TRUE(isPlainText(mail.sender + mail.subject + mail.body)) << id;
    for (const EmailReply& reply : mail.replies) {
      EXPECT_TRUE(isPlainText(reply.text)) << id;
      if (reply.hasFollowUp) {
        EXPECT_TRUE(templates.contains(reply.followUpId)) << id;
      }
      followUps = followUps || reply.hasFollowUp;
    }
  }
  EXPECT_EQ(triggers, (std::set<std::uint32_t>{0, 1, 2, 3}));
  EXPECT_TRUE(repeatable && limited && followUps);
  EXPECT_TRUE(templates.contains(kCampaignEndingMailId));
}

TEST(ShippedTexts, TheArchiveReadsToTheEnd) {
  const std::vector<uint8_t> bytes = shippedFile("archive.dat");
  MemoryReader in(bytes);
  const std::vector<ArchiveEntry> entries = readArchive(in);
  EXPECT_EQ(in.bytesLeft(), 0u);
  EXPECT_GE(entries.size(), 15u);
  for (const ArchiveEntry& entry : entries) {
    EXPECT_LE(entry.title.size(), 24u) << entry.title;
    EXPECT_TRUE(isPlainText(entry.title + entry.text)) << entry.title;
  }
}

}  // namespace
}  // namespace karvossa
