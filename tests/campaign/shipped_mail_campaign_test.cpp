// The shipped mail in campaigns a player flies, scripted: every letter arrives, the letter a reply asks for comes
// the turn after it, and the story's letters come in their order and before the battles they speak of.
#include <gtest/gtest.h>

#include <map>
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

// The battle of each mission turn: the first campaign battle lost twice and won, the second lost six times (the
// weeks the letters of level 1 need) and won, then the last battle lost once and won.
const std::vector<BattleEnd> kBattles = {
    BattleEnd::Loss, BattleEnd::Loss, BattleEnd::CleanWin, BattleEnd::Loss,     BattleEnd::Loss, BattleEnd::Loss,
    BattleEnd::Loss, BattleEnd::Loss, BattleEnd::Loss,     BattleEnd::CleanWin, BattleEnd::Loss, BattleEnd::CleanWin};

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

  // A reply asking for a letter not yet seen in any walk, else one asking for a letter, else the first offered.
  int chooseReply(const InboxEntry& entry) const {
    const EmailTemplate& mail = emailTemplates.at(entry.templateId);
    int best = 0, bestRank = 3;
    for (int choice = 0; choice < static_cast<int>(entry.offeredReplies.size()); ++choice) {
      const EmailReply& reply = mail.replies[entry.offeredReplies[static_cast<std::size_t>(choice)]];
      const int rank = !reply.hasFollowUp ? 2 : delivered_.contains(reply.followUpId) ? 1 : 0;
      if (rank < bestRank) best = choice, bestRank = rank;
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

  // Opens every letter of the turn and answers those that can be; the letters replies ask for are due next turn.
  void readTheMail(Walk& walk) {
    for (auto awaited = awaited_.begin(); awaited != awaited_.end();) {
      if (awaited->second != profile.turn) {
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
      const int choice = chooseReply(entry);
      const EmailReply& reply = emailTemplates.at(entry.templateId).replies[entry.offeredReplies[choice]];
      kindsChosen_.merge(kindsOf(reply));
      if (reply.hasFollowUp) awaited_.emplace_back(reply.followUpId, profile.turn + 1);
      profile.chooseReply(index, choice);
    }
  }

  Walk walk(std::uint32_t seed) {
    Walk walk;
    awaited_.clear();
    EXPECT_TRUE(profile.create("Walker", seed));
    std::size_t battle = 0;
    while (battle < kBattles.size()) {
      readTheMail(walk);
      if (!profile.isMissionTurn()) {
        profile.advanceTurn();
        continue;
      }
      const int stage = campaignStage(profile);
      walk.stageOffered.emplace(stage, profile.turn);
      const std::int32_t turn = profile.turn;
      const BattleEnd end = kBattles[battle++];
      flight_.fly(end, 30);
      if (end == BattleEnd::CleanWin) walk.stageWon.emplace(stage, turn);
    }
    readTheMail(walk);  // the last battle's own letter
    for (const auto& [id, due] : awaited_) EXPECT_GT(due, profile.turn) << names_[id] << " never came";
    return walk;
  }

  testing::CampaignScratch scratch_;
  testing::BattleEndFlight flight_;
  std::vector<EmailsFileRecord> records_;
  std::map<std::uint32_t, std::string> names_;
  std::set<std::uint32_t> delivered_;  // over every walk
  std::set<ReplyKind> kindsChosen_;
  std::vector<std::pair<std::uint32_t, std::int32_t>> awaited_;  // a reply's letter and the turn it is due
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
      {"bran-hello", "bran-effects"},
      {"juno-first", "juno-transfer"},
      {"mouse-intro", "mouse-rumours"},
      {"accounts-opening", "accounts-statement"},
      {"wes-scared", "bran-effects"},  // Wes quotes Bran
  };
  std::vector<Walk> walks;
  for (std::uint32_t seed = 1; seed <= 8 && delivered_.size() < records_.size(); ++seed) {
    SCOPED_TRACE(::testing::Message() << "seed " << seed);
    walks.push_back(walk(seed));
    const Walk& w = walks.back();
    ASSERT_EQ(w.stageWon.size(), 3u);
    for (const auto& [earlier, later] : after) {
      if (w.arrivals.contains(earlier) && w.arrivals.contains(later)) {
        EXPECT_TRUE(w.arrivals.at(earlier) < w.arrivals.at(later)) << earlier << " before " << later;
      }
    }
    // A threat summary before the battle against that race is first offered, the fighter before it is handed over.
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
    // A letter of level 1 follows the first campaign battle's reward, one of level 2 the second's.
    for (const EmailsFileRecord& record : records_) {
      if (!w.arrivals.contains(record.name) || record.trigger == 0 || record.trigger == 3) continue;
      if (record.level >= 1) {
        EXPECT_GT(w.arrivals.at(record.name).turn, w.stageWon.at(0)) << record.name;
      }
      if (record.level >= 2) {
        EXPECT_GT(w.arrivals.at(record.name).turn, w.stageWon.at(1)) << record.name;
      }
    }
  }
  for (const EmailsFileRecord& record : records_) {
    EXPECT_TRUE(delivered_.contains(record.id)) << record.name << " never arrived in " << walks.size() << " campaigns";
  }
  EXPECT_EQ(kindsChosen_,
            (std::set<ReplyKind>{ReplyKind::Amount, ReplyKind::HiddenAmount, ReplyKind::FollowUp, ReplyKind::Plain}));
}

}  // namespace
}  // namespace karvossa
