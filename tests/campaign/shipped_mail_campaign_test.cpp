// The shipped mail in the campaigns players fly: won at once, lost a few times in the first battle or lost often,
// answered at random, as cheaply or as dearly as the letters allow. Every letter a reply asks for comes the turn
// after it, the story's letters come in their order and before the battles they speak of, and a campaign won at
// once brings every letter but the occasional ones.
#include <gtest/gtest.h>

#include <array>
#include <map>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "campaign/campaign_ending.h"
#include "campaign/email_templates.h"
#include "campaign/mission_offers.h"
#include "campaign/profile.h"
#include "tests/campaign/battle_end_flight.h"
#include "tests/campaign/campaign_scratch.h"
#include "tools/datakit/content/campaign_texts.h"

namespace karvossa {
namespace {

using testing::BattleEnd;
using testing::readBytes;

// How often each campaign battle is lost before it is won: the first, the second and the last.
struct LossPattern {
  const char* name;
  std::array<int, 3> losses;
};
const LossPattern kLossPatterns[] = {{"won at once", {0, 0, 0}},
                                     {"a few losses in the first battle", {3, 0, 0}},
                                     {"one loss in each battle", {1, 1, 1}},
                                     {"many losses", {8, 6, 2}}};

// How the prisoner answers. The last reaches for letters no campaign has brought yet, so that the table as a
// whole brings every letter.
enum class ReplyPolicy { Random, Cheapest, Dearest, NewLetters };
const std::map<ReplyPolicy, const char*> kReplyPolicies = {{ReplyPolicy::Random, "random"},
                                                           {ReplyPolicy::Cheapest, "cheapest"},
                                                           {ReplyPolicy::Dearest, "dearest"},
                                                           {ReplyPolicy::NewLetters, "new letters"}};
constexpr std::uint32_t kSeedsPerCampaign = 4;

// Letters without a story of their own, which may come at any time or not before the campaign ends.
const std::set<std::string> kOccasionalLetters = {"warden-commendation", "fleet-bulletin"};

// When a letter first came: its turn, and its place among all the letters of the campaign.
struct Arrival {
  std::int32_t turn = 0;
  int place = 0;
  bool operator<(const Arrival& other) const { return turn != other.turn ? turn < other.turn : place < other.place; }
};

struct Walk {
  std::map<std::string, Arrival> arrivals;
  std::map<int, std::int32_t> stageOffered;  // the first turn each stage's battle was offered
  std::map<int, std::int32_t> stageWon;      // the turn each stage's battle was won
};

enum class ReplyKind { Amount, HiddenAmount, FollowUp, Plain };

class ShippedMailCampaign : public ::testing::Test {
 protected:
  void SetUp() override {
    records_ = parseMailSource(readBytes(std::string(KARVOSSA_SOURCE_DIR) + "/data/texts/emails.txt"));
    scratch_.writeMail(records_);
    for (const EmailsFileRecord& record : records_) names_[record.id] = record.name;
  }
  void TearDown() override { profile.close(); }

  std::int64_t amountOf(const EmailReply& reply) const {
    std::int64_t amount = 0;
    profile.expandEmailText(reply.text, &amount);
    return amount;
  }

  int chooseReply(const InboxEntry& entry, ReplyPolicy policy) {
    const EmailTemplate& mail = emailTemplates.at(entry.templateId);
    const int offered = static_cast<int>(entry.offeredReplies.size());
    if (policy == ReplyPolicy::Random) return static_cast<int>(replyRandom_() % static_cast<unsigned>(offered));
    // The reply ranked lowest, the first offered of equals.
    const auto rank = [&](int choice) -> std::int64_t {
      const EmailReply& reply = mail.replies[entry.offeredReplies[static_cast<std::size_t>(choice)]];
      switch (policy) {
        case ReplyPolicy::Cheapest:
          return amountOf(reply);
        case ReplyPolicy::Dearest:
          return -amountOf(reply);
        default:
          return !reply.hasFollowUp ? 2 : delivered_.contains(reply.followUpId) ? 1 : 0;
      }
    };
    int best = 0;
    for (int choice = 1; choice < offered; ++choice) {
      if (rank(choice) < rank(best)) best = choice;
    }
    return best;
  }

  static std::set<ReplyKind> kindsOf(const EmailReply& reply) {
    std::set<ReplyKind> kinds;
    if (reply.hasFollowUp) kinds.insert(ReplyKind::FollowUp);
    if (reply.text.find("{!$") != std::string::npos) kinds.insert(ReplyKind::HiddenAmount);
    if (reply.text.find("{$") != std::string::npos) kinds.insert(ReplyKind::Amount);
    if (kinds.empty()) kinds.insert(ReplyKind::Plain);
    return kinds;
  }

  // Opens every letter of the turn and answers those that can be; the letters replies ask for are due next turn,
  // and once the campaign is won a letter due on the turn a week passes comes with that week.
  void readTheMail(Walk& walk, ReplyPolicy policy) {
    for (auto awaited = awaited_.begin(); awaited != awaited_.end();) {
      if (awaited->second > profile.turn) {
        ++awaited;
        continue;
      }
      const std::uint32_t id = awaited->first;
      EXPECT_TRUE(std::any_of(profile.inbox.begin(), profile.inbox.end(),
                              [id](const InboxEntry& e) { return e.templateId == id; }))
          << names_[id] << " on turn " << profile.turn;
      awaited = awaited_.erase(awaited);
    }
    for (int index = 0; index < static_cast<int>(profile.inbox.size()); ++index) {
      const InboxEntry& entry = profile.inbox[static_cast<std::size_t>(index)];
      delivered_.insert(entry.templateId);
      walk.arrivals.emplace(names_[entry.templateId], Arrival{profile.turn, static_cast<int>(walk.arrivals.size())});
      profile.openMessage(index);
      if (profile.replyCount(index) == 0) continue;
      const int choice = chooseReply(entry, policy);
      const EmailReply& reply = emailTemplates.at(entry.templateId).replies[entry.offeredReplies[choice]];
      kindsChosen_.merge(kindsOf(reply));
      if (reply.hasFollowUp) awaited_.emplace_back(reply.followUpId, profile.turn + 1);
      profile.chooseReply(index, choice);
    }
  }

  // Flies the campaign to its last battle's win, and a week on; the battle of a mission turn is lost while the
  // pattern says so.
  Walk walk(const LossPattern& pattern, ReplyPolicy policy, std::uint32_t seed) {
    Walk walk;
    awaited_.clear();
    replyRandom_.seed(seed);
    EXPECT_TRUE(profile.create("Walker", seed));
    std::array<int, 3> lost{};
    while (!walk.stageWon.contains(2) && profile.turn < 100) {
      readTheMail(walk, policy);
      if (!profile.isMissionTurn()) {
        profile.advanceTurn();
        continue;
      }
      const int stage = campaignStage(profile);
      walk.stageOffered.emplace(stage, profile.turn);
      const std::int32_t turn = profile.turn;
      const bool loses = lost[stage] < pattern.losses[stage];
      lost[stage] += loses ? 1 : 0;
      flight_.fly(loses ? BattleEnd::Loss : BattleEnd::CleanWin, 30);
      if (!loses) walk.stageWon.emplace(stage, turn);
    }
    readTheMail(walk, policy);  // the last battle's own letter
    // The campaign is over and the weeks go on: what the last letters ask for comes with the next turn.
    EXPECT_TRUE(profile.offers.empty());
    profile.advanceTurn();
    readTheMail(walk, policy);
    for (const auto& [id, due] : awaited_) {
      ADD_FAILURE() << names_[id] << " never came: due on turn " << due << ", the campaign ended on turn "
                    << profile.turn;
    }
    return walk;
  }

  testing::CampaignScratch scratch_;
  testing::BattleEndFlight flight_;
  std::vector<EmailsFileRecord> records_;
  std::map<std::uint32_t, std::string> names_;
  std::set<std::uint32_t> delivered_;  // over every walk
  std::set<ReplyKind> kindsChosen_;
  std::vector<std::pair<std::uint32_t, std::int32_t>> awaited_;  // a reply's letter and the turn it is due
  std::minstd_rand replyRandom_;
};

TEST_F(ShippedMailCampaign, EveryLetterArrivesAndTheStoryKeepsItsOrder) {
  const std::vector<uint8_t> encoded = writeEmailsFile(records_);
  EXPECT_TRUE(readBytes(std::string(KARVOSSA_GAME_DIR) + "/Data/emails.dat") ==
              std::string(encoded.begin(), encoded.end()))
      << "the walk reads the mail the game ships";

  // Letters that must come after others: a story's steps, and an answer after what it answers.
  const std::vector<std::pair<const char*, const char*>> after = {
      {"warden-welcome", "warden-first-payment"},
      {"warden-first-payment", "warden-conduct"},
      {"warden-first-payment", "warden-commendation"},
      {"warden-first-payment", "warden-selection"},
      {"warden-selection", "warden-arithmetic"},
      {"intel-duzevadod", "intel-zurozaver"},
      {"intel-zurozaver", "intel-rizorar"},
      {"sister-first", "mother-letter"},
      {"sister-first", "sister-news"},
      {"sister-first", "mara-visit"},
      {"chaplain-visit", "mother-letter"},  // its reply calls the chaplain kind
      {"chaplain-visit", "bran-effects"},
      {"bran-hello", "bran-effects"},
      {"wes-thanks", "bran-effects"},  // Wes quotes Bran
      {"juno-first", "juno-transfer"},
      {"mouse-intro", "mouse-rumours"},
      {"accounts-opening", "accounts-statement"},
      {"accounts-opening", "accounts-fee"},
  };
  std::size_t walks = 0;
  for (const LossPattern& pattern : kLossPatterns) {
    for (const auto& [policy, policyName] : kReplyPolicies) {
      for (std::uint32_t seed = 1; seed <= kSeedsPerCampaign; ++seed) {
        SCOPED_TRACE(::testing::Message() << pattern.name << ", " << policyName << " replies, seed " << seed);
        const Walk w = walk(pattern, policy, seed);
        ++walks;
        ASSERT_EQ(w.stageWon.size(), 3u);
        for (const auto& [earlier, later] : after) {
          if (w.arrivals.contains(earlier) && w.arrivals.contains(later)) {
            EXPECT_TRUE(w.arrivals.at(earlier) < w.arrivals.at(later)) << earlier << " before " << later;
          }
        }
        // A threat summary before the battle against that race is first offered, the fighter before it is handed
        // over.
        const auto cameBy = [&](const char* name, std::int32_t turn) {
          return w.arrivals.contains(name) && w.arrivals.at(name).turn <= turn;
        };
        EXPECT_TRUE(cameBy("intel-duzevadod", w.stageOffered.at(0)));
        EXPECT_TRUE(cameBy("intel-zurozaver", w.stageOffered.at(1)));
        EXPECT_TRUE(cameBy("intel-rizorar", w.stageOffered.at(2) - 1));
        EXPECT_TRUE(cameBy("warden-selection", w.stageOffered.at(2) - 1));
        if (w.arrivals.contains("mouse-fighters")) {
          EXPECT_TRUE(cameBy("mouse-fighters", w.stageOffered.at(2) - 1));
        }
        EXPECT_EQ(w.arrivals.at("campaign-ending").turn, w.stageWon.at(2));
        // A letter of level 1 follows the first campaign battle's reward, one of level 2 the second's; the fees
        // paid before do not hold the letters of the first reward back.
        EXPECT_TRUE(cameBy("warden-first-payment", w.stageWon.at(0) + 1));
        for (const EmailsFileRecord& record : records_) {
          if (!w.arrivals.contains(record.name) || record.trigger == 0 || record.trigger == 3) continue;
          if (record.level >= 1) {
            EXPECT_GT(w.arrivals.at(record.name).turn, w.stageWon.at(0)) << record.name;
          }
          if (record.level >= 2) {
            EXPECT_GT(w.arrivals.at(record.name).turn, w.stageWon.at(1)) << record.name;
          }
        }
        // A prisoner who wins at once meets everyone the letters speak of.
        if (pattern.losses == std::array<int, 3>{}) {
          for (const EmailsFileRecord& record : records_) {
            if (record.trigger == 0 || kOccasionalLetters.contains(record.name)) continue;
            EXPECT_TRUE(w.arrivals.contains(record.name)) << record.name << " never came";
          }
        }
      }
    }
  }
  for (const EmailsFileRecord& record : records_) {
    EXPECT_TRUE(delivered_.contains(record.id)) << record.name << " never arrived in " << walks << " campaigns";
  }
  EXPECT_EQ(kindsChosen_,
            (std::set<ReplyKind>{ReplyKind::Amount, ReplyKind::HiddenAmount, ReplyKind::FollowUp, ReplyKind::Plain}));
}

}  // namespace
}  // namespace karvossa
