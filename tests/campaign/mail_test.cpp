#include <gtest/gtest.h>

#include "base/memory_reader.h"
#include "campaign/email_templates.h"
#include "campaign/profile.h"
#include "tests/campaign/campaign_scratch.h"
#include "tests/campaign/hand_written_bytes.h"

namespace karvossa {
namespace {

using testing::CampaignScratch;
using testing::createdProfile;
using testing::LogCapture;
using testing::mailRecord;

class MailTest : public ::testing::Test {
 protected:
  bool delivered(const Profile& profile, std::uint32_t id) {
    return std::any_of(profile.inbox.begin(), profile.inbox.end(),
                       [id](const InboxEntry& e) { return e.templateId == id; });
  }

  CampaignScratch scratch_;
};

TEST_F(MailTest, TokensAreReplacedAndAmountsParsed) {
  auto profile = createdProfile();
  profile->debt = -12;
  const struct {
    const char* text;
    std::string shown;
    std::int64_t amount;
  } cases[] = {
      {"Pay {$1,250} now", "Pay $1,250 now", 1250},
      {"Gift{!$-3,000}.", "Gift.", -3000},
      {"{PLAYER} owes {Debt}", profile->prisonerNumber + " owes -$12", 0},
      {"{Repaid} repaid", "$500,000,012 repaid", 0},
      {"a{foo}b{}c", "abc", 0},
      {"{$5} then {$7x}", "$5 then $7x", 7},
      {"{$abc}", "$abc", 0},
      {"{$99999999999}", "$99999999999", 2147483648},
  };
  for (const auto& c : cases) {
    std::int64_t amount = 0;
    EXPECT_EQ(profile->expandEmailText(c.text, &amount), c.shown) << c.text;
    EXPECT_EQ(amount, c.amount) << c.text;
  }
  LogCapture log;
  EXPECT_EQ(profile->expandEmailText("Hello {player"), "Hello ");
  EXPECT_NE(log.text().find("Bad email text:\nHello {player"), std::string::npos);
}

TEST_F(MailTest, MailArrivesInItsDueTurnAndLastsOne) {
  EmailsFileRecord periodic = mailRecord(1, EmailTrigger::Periodic);
  periodic.weeks = 2;
  periodic.repeatable = true;
  EmailsFileRecord onceAtLevelZero = mailRecord(2, EmailTrigger::Level);
  EmailsFileRecord delayed = mailRecord(3, EmailTrigger::Random);
  delayed.rate = 300;  // within five turns
  EmailsFileRecord levelFive = mailRecord(4, EmailTrigger::Level);
  levelFive.level = 5;
  scratch_.writeMail({periodic, onceAtLevelZero, delayed, levelFive});
  auto profile = createdProfile();
  EXPECT_TRUE(delivered(*profile, 2));
  const std::int32_t randomDue = profile->lastSent.at(3);
  EXPECT_GE(randomDue, 1);
  EXPECT_LE(randomDue, 5);
  std::vector<std::int32_t> periodicTurns;
  for (int turn = 1; turn <= 12; ++turn) {
    ASSERT_EQ(profile->turn, turn);
    if (delivered(*profile, 1)) periodicTurns.push_back(turn);
    EXPECT_EQ(delivered(*profile, 2), turn == 1);
    EXPECT_EQ(delivered(*profile, 3), turn == randomDue);
    EXPECT_FALSE(delivered(*profile, 4));
    EXPECT_EQ(profile->lastSent.at(3), randomDue);
    profile->advanceTurn();
  }
  EXPECT_EQ(periodicTurns, (std::vector<std::int32_t>{3, 6, 9, 12}));
}

TEST_F(MailTest, ReadingAndAnsweringAMessage) {
  EmailsFileRecord letter = mailRecord(10, EmailTrigger::Level, {{"No.", std::nullopt}, {"Yes, {$250}.", 1}});
  EmailsFileRecord followUp = mailRecord(20, EmailTrigger::None);
  followUp.level = 50;
  scratch_.writeMail({letter, followUp});
  auto profile = createdProfile();
  ASSERT_EQ(profile->inbox.size(), 1u);
  EXPECT_EQ(profile->unreadCount(), 1);
  std::string subject, sender;
  bool read = true;
  profile->messageHeader(0, subject, sender, read);
  EXPECT_EQ(subject, "Subject 10");
  EXPECT_FALSE(read);
  EXPECT_EQ(profile->openMessage(0), "Body 10");
  EXPECT_EQ(profile->unreadCount(), 0);
  ASSERT_EQ(profile->replyCount(0), 2);
  EXPECT_EQ(profile->replyText(0, 1), "Yes, $250.");
  profile->chooseReply(0, 5);
  profile->chooseReply(-1, 0);
  EXPECT_EQ(profile->replyCount(0), 2);
  profile->chooseReply(0, 1);
  EXPECT_EQ(profile->replyCount(0), 0);
  EXPECT_EQ(profile->debt, 500000250);
  profile->chooseReply(0, 1);
  EXPECT_EQ(profile->debt, 500000250);
  EXPECT_FALSE(delivered(*profile, 20));
  profile->advanceTurn();
  EXPECT_TRUE(delivered(*profile, 20));
  profile->advanceTurn();
  EXPECT_FALSE(delivered(*profile, 20));
}

TEST_F(MailTest, ALimitedLetterOffersSomeRepliesInFileOrder) {
  std::vector<EmailsFileReply> four = {{"a", {}}, {"b", {}}, {"c", {}}, {"d", {}}};
  EmailsFileRecord limited = mailRecord(1, EmailTrigger::Level, four);
  limited.limited = true;
  limited.offered = 2;
  EmailsFileRecord all = mailRecord(2, EmailTrigger::Level, four);
  all.offered = 1;  // counts only when limited
  scratch_.writeMail({limited, all});
  auto profile = createdProfile();
  ASSERT_EQ(profile->inbox.size(), 2u);
  const std::vector<std::uint32_t>& offered = profile->inbox[0].offeredReplies;
  ASSERT_EQ(offered.size(), 2u);
  EXPECT_LT(offered[0], offered[1]);
  EXPECT_EQ(profile->inbox[1].offeredReplies, (std::vector<std::uint32_t>{0, 1, 2, 3}));
}

TEST_F(MailTest, DataBeyondTheLimitsStaysBounded) {
  EmailsFileRecord overOffered = mailRecord(1, EmailTrigger::Level, {{"a", -1}, {"b", 7}});
  overOffered.limited = true;
  overOffered.offered = 9;
  EmailsFileRecord badRate = mailRecord(2, EmailTrigger::Random);
  badRate.rate = -4;
  EmailsFileRecord hugeWeeks = mailRecord(3, EmailTrigger::Periodic);
  hugeWeeks.weeks = 2000000000;
  scratch_.writeMail({overOffered, badRate, hugeWeeks});
  auto profile = createdProfile();
  const EmailTemplate& mail = emailTemplates.at(1);
  EXPECT_EQ(mail.offeredReplies, 2);
  EXPECT_FALSE(mail.replies[0].hasFollowUp);
  EXPECT_FALSE(mail.replies[1].hasFollowUp);
  EXPECT_TRUE(delivered(*profile, 2));  // a window of one turn
  for (int i = 0; i < 4; ++i) profile->advanceTurn();
}

TEST_F(MailTest, AnEmailsFileOfAnotherVersionLoadsNothingAndIsTriedAgain) {
  const std::vector<uint8_t> bytes = writeEmailsFile({mailRecord(1, EmailTrigger::Level)}, 1);
  testing::writeBytes(scratch_.at("Data/emails.dat"), {bytes.begin(), bytes.end()});
  LogCapture log;
  loadEmailTemplates();
  EXPECT_TRUE(emailTemplates.empty());
  EXPECT_NE(log.text().find("Emails file is of wrong version."), std::string::npos);
  scratch_.writeMail({mailRecord(1, EmailTrigger::Level)});
  loadEmailTemplates();
  EXPECT_EQ(emailTemplates.size(), 1u);
}

TEST_F(MailTest, WithoutAnEmailsFileTheCampaignStillMoves) {
  LogCapture log;
  auto profile = createdProfile();
  EXPECT_NE(log.text().find("Could not read emails file."), std::string::npos);
  profile->advanceTurn();
  EXPECT_EQ(profile->turn, 2);
  profile->inbox.push_back({404, false, {0}});
  EXPECT_EQ(profile->openMessage(0), "");
  EXPECT_EQ(profile->replyText(0, 0), "");
  profile->chooseReply(0, 0);
}

TEST_F(MailTest, FollowUpsNameRecordsAndALaterRecordReplacesAnEarlierOne) {
  const std::vector<uint8_t> bytes =
      writeEmailsFile({mailRecord(5, EmailTrigger::Level, {{"to the third", 2}}), mailRecord(6, EmailTrigger::None),
                       mailRecord(7, EmailTrigger::None), mailRecord(6, EmailTrigger::None, {{"again", 0}})});
  MemoryReader in(bytes);
  std::map<std::uint32_t, EmailTemplate> templates;
  ASSERT_TRUE(readEmailTemplates(in, templates));
  EXPECT_EQ(templates.size(), 3u);
  EXPECT_EQ(templates.at(5).replies[0].followUpId, 7u);
  ASSERT_EQ(templates.at(6).replies.size(), 1u);
  EXPECT_EQ(templates.at(6).replies[0].followUpId, 5u);
}

// emails.dat as the format fixes it, written by hand with a distinct value in every field, so a reader and writer
// that agreed on a wrong order would still fail.
TEST(EmailsFileTest, AHandWrittenFileReadsFieldByField) {
  test::HandWrittenBytes file;
  file.u32(kEmailsFileVersion), file.u32(0xabcd), file.u32(2);  // version, unused, the record count
  file.text("first"), file.u32(41), file.u32(0x77);             // name (unused), id, unused
  file.text("Warden Oku"), file.text("Week nine"), file.text("Report to bay four.");
  file.u32(3), file.real(3.5f), file.real(0.75f), file.u32(6);  // trigger, level, rate, weeks
  file.u8(0), file.u8(1), file.u32(1), file.u32(2);             // repeatable, limited, offered, reply count
  file.text("Yes, sir."), file.u8(1), file.u32(1);              // a reply with its follow-up record
  file.text("No."), file.u8(0);
  file.text("second"), file.u32(42), file.u32(0x78);
  file.text("Cook"), file.text("Soup"), file.text("Again."), file.u32(1), file.real(2.25f), file.real(4.5f),
      file.u32(9), file.u8(1), file.u8(0), file.u32(5), file.u32(0);

  MemoryReader in(file.bytes);
  std::map<std::uint32_t, EmailTemplate> templates;
  ASSERT_TRUE(readEmailTemplates(in, templates));
  ASSERT_EQ(templates.size(), 2u);
  struct Fields {
    std::uint32_t id;
    const char *sender, *subject, *body;
    std::uint32_t trigger;
    float level, rate;
    std::int32_t interval;  // two turns a week, less one
    bool repeatable;
    std::int32_t offeredReplies;  // a limited record's offered count, else every reply
    std::size_t replies;
  };
  for (const Fields& want :
       {Fields{41, "Warden Oku", "Week nine", "Report to bay four.", 3, 3.5f, 0.75f, 11, false, 1, 2},
        Fields{42, "Cook", "Soup", "Again.", 1, 2.25f, 4.5f, 17, true, 0, 0}}) {
    const EmailTemplate& mail = templates.at(want.id);
    EXPECT_EQ(mail.sender, want.sender) << want.id;
    EXPECT_EQ(mail.subject, want.subject) << want.id;
    EXPECT_EQ(mail.body, want.body) << want.id;
    EXPECT_EQ(mail.trigger, want.trigger) << want.id;
    EXPECT_EQ(mail.level, want.level) << want.id;
    EXPECT_EQ(mail.rate, want.rate) << want.id;
    EXPECT_EQ(mail.interval, want.interval) << want.id;
    EXPECT_EQ(mail.repeatable, want.repeatable) << want.id;
    EXPECT_EQ(mail.offeredReplies, want.offeredReplies) << want.id;
    EXPECT_EQ(mail.replies.size(), want.replies) << want.id;
  }
  const std::vector<EmailReply>& replies = templates.at(41).replies;
  ASSERT_EQ(replies.size(), 2u);
  EXPECT_EQ(replies[0].text, "Yes, sir.");
  EXPECT_TRUE(replies[0].hasFollowUp);
  EXPECT_EQ(replies[0].followUpId, 42u) << "record 1 is the second";
  EXPECT_EQ(replies[1].text, "No.");
  EXPECT_FALSE(replies[1].hasFollowUp);
}

}  // namespace
}  // namespace karvossa
