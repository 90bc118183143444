// The shipped mail once the campaign is won, in the weeks that go on without battles: no letter that comes then
// speaks of a battle or a reward to come, a statement promised comes, and every amount a letter shows is written
// as the PAD writes money. And the sum the Warden's letter on arithmetic names is the one repaid when it comes.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <random>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include "base/money_text.h"
#include "campaign/campaign_level.h"
#include "campaign/email_templates.h"
#include "campaign/mission_offers.h"
#include "campaign/profile.h"
#include "tests/campaign/battle_end_flight.h"
#include "tests/campaign/campaign_scratch.h"
#include "tools/datakit/content/campaign_texts.h"

namespace karvossa {
namespace {

using testing::BattleEnd;

constexpr int kWeeksAfterTheWin = 300;

enum class ReplyAfterTheWin { AtRandom, First, Never };

struct AfterTheWinCase {
  const char* name;
  int finalLosses;  // the last battle lost this often before it is won
  ReplyAfterTheWin answer;
  std::uint32_t seed;
};

const AfterTheWinCase kAfterTheWinCases[] = {
    {"won at once, answered at random", 0, ReplyAfterTheWin::AtRandom, 1},
    {"won at once, answered at random", 0, ReplyAfterTheWin::AtRandom, 2},
    {"won at once, the first reply", 0, ReplyAfterTheWin::First, 3},
    {"won at once, never answered", 0, ReplyAfterTheWin::Never, 4},
    {"the last battle lost twice, answered at random", 2, ReplyAfterTheWin::AtRandom, 5},
    {"the last battle lost twice, never answered", 2, ReplyAfterTheWin::Never, 6},
};

// Words of a battle to fly or a reward to be paid; "no reward" promises nothing.
bool speaksOfBattlesToCome(std::string text) {
  std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::tolower(c); });
  for (const char* word : {"mission", "battle", "sortie", "next launch", "each launch"}) {
    if (text.find(word) != std::string::npos) return true;
  }
  for (std::size_t at = text.find("reward"); at != std::string::npos; at = text.find("reward", at + 1)) {
    if (at < 3 || text.compare(at - 3, 3, "no ") != 0) return true;
  }
  return false;
}

// Each "$" amount is formatMoney's text of its value, and no long bare number stands where one belongs.
void expectMoneyAsThePadWritesIt(const std::string& text) {
  static const std::regex amount(R"(-?\$[0-9][0-9,]*)");
  std::string rest;
  std::sregex_iterator it(text.begin(), text.end(), amount), end;
  std::size_t after = 0;
  for (; it != end; ++it) {
    const std::string shown = it->str();
    std::string digits;
    std::copy_if(shown.begin(), shown.end(), std::back_inserter(digits),
                 [](unsigned char c) { return std::isdigit(c) != 0; });
    const std::int64_t value = std::stoll(digits) * (shown.front() == '-' ? -1 : 1);
    EXPECT_EQ(shown, formatMoney(static_cast<std::int32_t>(value))) << text;
    rest += text.substr(after, static_cast<std::size_t>(it->position()) - after) + " ";
    after = static_cast<std::size_t>(it->position() + it->length());
  }
  rest += text.substr(after);
  EXPECT_FALSE(std::regex_search(rest, std::regex("[0-9]{5,}"))) << text;
}

// A letter as the prisoner read it: what it showed, and the debt when he opened it.
struct ShownLetter {
  std::uint32_t id;
  std::string text;
  std::int32_t debt;
};

class MailAfterTheWin : public ::testing::Test {
 protected:
  void SetUp() override {
    records_ = parseMailSource(testing::readBytes(std::string(KARVOSSA_SOURCE_DIR) + "/data/texts/emails.txt"));
    scratch_.writeMail(records_);
  }
  void TearDown() override { profile.close(); }

  const EmailsFileRecord& record(std::uint32_t id) const {
    return *std::find_if(records_.begin(), records_.end(), [id](const EmailsFileRecord& r) { return r.id == id; });
  }

  // Opens every letter of the turn and answers it as the case says.
  std::vector<ShownLetter> readTheMail(ReplyAfterTheWin answer) {
    std::vector<ShownLetter> shown;
    for (int index = 0; index < static_cast<int>(profile.inbox.size()); ++index) {
      std::string subject, sender;
      bool read = false;
      profile.messageHeader(index, subject, sender, read);
      std::string letter = sender + "\n" + subject + "\n" + profile.openMessage(index);
      const int replies = profile.replyCount(index);
      for (int choice = 0; choice < replies; ++choice) letter += "\n" + profile.replyText(index, choice);
      shown.push_back({profile.inbox[static_cast<std::size_t>(index)].templateId, letter, profile.debt});
      if (replies == 0 || answer == ReplyAfterTheWin::Never) continue;
      profile.chooseReply(index, answer == ReplyAfterTheWin::First ? 0 : static_cast<int>(replyRandom_() % replies));
    }
    return shown;
  }

  // Every battle won at the first try but the last, which is lost as the case says.
  void winTheCampaign(const AfterTheWinCase& c) {
    ASSERT_TRUE(profile.create("Walker", c.seed));
    int finalLosses = 0;
    while (!campaignOver(profile)) {
      ASSERT_LT(profile.turn, 100);
      readTheMail(c.answer);
      if (!profile.isMissionTurn()) {
        ASSERT_TRUE(profile.advanceTurn());
        continue;
      }
      const bool loses = campaignStage(profile) == 2 && finalLosses++ < c.finalLosses;
      flight_.fly(loses ? BattleEnd::Loss : BattleEnd::CleanWin, 30);
    }
    readTheMail(c.answer);  // the last battle's own letter, on its turn
  }

  testing::CampaignScratch scratch_;
  testing::BattleEndFlight flight_;
  std::vector<EmailsFileRecord> records_;
  std::minstd_rand replyRandom_;
};

TEST_F(MailAfterTheWin, NoLetterPromisesWhatTheWeeksWithoutBattlesDoNotBring) {
  const auto statement = std::find_if(records_.begin(), records_.end(),
                                      [](const EmailsFileRecord& r) { return r.subject == "Statement of account"; });
  ASSERT_NE(statement, records_.end());
  const int statementEvery = 2 * statement->weeks - 1;  // in turns
  std::set<std::string> cameAfterTheWin;
  for (const AfterTheWinCase& c : kAfterTheWinCases) {
    SCOPED_TRACE(::testing::Message() << c.name << ", seed " << c.seed);
    replyRandom_.seed(c.seed);
    ASSERT_NO_FATAL_FAILURE(winTheCampaign(c));
    const std::int32_t debtAtTheWin = profile.debt;
    std::int32_t statementPromisedOn = -1;
    for (int week = 1; week <= kWeeksAfterTheWin; ++week) {
      ASSERT_TRUE(profile.advanceTurn());
      ASSERT_TRUE(profile.offers.empty());
      for (const ShownLetter& letter : readTheMail(c.answer)) {
        const EmailsFileRecord& mail = record(letter.id);
        SCOPED_TRACE(::testing::Message() << mail.name << ", week " << week << " after the win");
        cameAfterTheWin.insert(mail.name);
        EXPECT_FALSE(speaksOfBattlesToCome(letter.text)) << letter.text;
        expectMoneyAsThePadWritesIt(letter.text);
        if (mail.body.find("{debt}") != std::string::npos) {
          EXPECT_NE(letter.text.find(formatMoney(letter.debt)), std::string::npos) << "the PAD's debt";
        }
        if (mail.id == statement->id) statementPromisedOn = -1;
        if (letter.text.find("next statement") != std::string::npos && statementPromisedOn == -1) {
          statementPromisedOn = profile.turn;
        }
      }
      // The next statement falls due within its interval and comes with the week that holds its turn.
      EXPECT_TRUE(statementPromisedOn == -1 || profile.turn - statementPromisedOn <= statementEvery + 1)
          << "a statement promised on turn " << statementPromisedOn << " is overdue";
    }
    if (c.answer == ReplyAfterTheWin::Never) {
      EXPECT_EQ(profile.debt, debtAtTheWin) << "no charge comes by itself";
    }
    profile.close();
  }
  EXPECT_TRUE(cameAfterTheWin.contains("accounts-statement"));
  EXPECT_TRUE(cameAfterTheWin.contains("commissary-notice"));
}

// Not only after the win: every letter writes the amounts it shows, the debt's too, as the PAD writes money.
TEST_F(MailAfterTheWin, EveryLetterWritesMoneyAsThePadDoes) {
  ASSERT_TRUE(profile.create("Counter", 7));
  for (const std::int32_t debt : {Profile::kStartingDebt, 499970700, 1234, -56789}) {
    profile.debt = debt;
    for (const EmailsFileRecord& mail : records_) {
      SCOPED_TRACE(::testing::Message() << mail.name << ", debt " << debt);
      expectMoneyAsThePadWritesIt(profile.expandEmailText(mail.sender + "\n" + mail.subject + "\n" + mail.body));
      for (const EmailsFileReply& reply : mail.replies)
        expectMoneyAsThePadWritesIt(profile.expandEmailText(reply.text));
    }
  }
}

// The Warden's arithmetic names what has been repaid when the letter comes: at the very sum its level is reached
// at, at both campaign battles' rewards, and at sums between.
TEST_F(MailAfterTheWin, TheArithmeticLetterNamesTheSumRepaidAtItsLevel) {
  const auto found = std::find_if(records_.begin(), records_.end(),
                                  [](const EmailsFileRecord& r) { return r.name == "warden-arithmetic"; });
  ASSERT_NE(found, records_.end());
  const auto levelAt = [](std::int64_t repaid) {
    return campaignLevel(static_cast<std::int32_t>(Profile::kStartingDebt - repaid));
  };
  std::int64_t low = 0, high = Profile::kStartingDebt;  // the least sum repaid that reaches the letter's level
  while (low < high) {
    const std::int64_t middle = (low + high) / 2;
    if (levelAt(middle) >= found->level) {
      high = middle;
    } else {
      low = middle + 1;
    }
  }
  ASSERT_GT(low, 5200) << "the first battle's reward alone does not bring it";
  ASSERT_TRUE(profile.create("Counter", 7));
  for (const std::int64_t repaid : {low, low + 1234, std::int64_t{5200 + 25000}, std::int64_t{5200 + 25000 - 2750}}) {
    SCOPED_TRACE(repaid);
    profile.debt = static_cast<std::int32_t>(Profile::kStartingDebt - repaid);
    profile.inbox = {{found->id, false, {}}};
    const std::string letter = profile.openMessage(0);
    std::smatch named;
    ASSERT_TRUE(std::regex_search(letter, named, std::regex(R"(repaid (-?\$[0-9,]+))"))) << letter;
    EXPECT_EQ(named[1].str(), formatMoney(static_cast<std::int32_t>(repaid)));
    std::string digits = named[1].str();
    std::erase_if(digits, [](char c) { return !std::isdigit(static_cast<unsigned char>(c)); });
    EXPECT_GE(levelAt(std::stoll(digits)), found->level) << "the sum named reaches the level that sends the letter";
  }
}

}  // namespace
}  // namespace karvossa
