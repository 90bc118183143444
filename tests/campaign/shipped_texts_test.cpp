// The mail and archive of the generated data set load cleanly, keep the rules the campaign relies on and say of
// the ships what ships.cfg makes true.
#include <gtest/gtest.h>

#include <initializer_list>
#include <map>
#include <string>
#include <vector>

#include "base/memory_reader.h"
#include "campaign/archive.h"
#include "campaign/campaign_ending.h"
#include "campaign/email_templates.h"
#include "tests/campaign/data_set_ship_types.h"
#include "tests/support/file_fixtures.h"
#include "tools/datakit/content/campaign_texts.h"
#include "world/ship_type.h"

namespace karvossa {
namespace {

// Reads a whole file of the generated data set into bytes, the form the readers under test take.
std::vector<uint8_t> shippedFile(const char* name) {
  const std::string text = testing::readBytes(std::string(KARVOSSA_GAME_DIR) + "/Data/" + name);
  return {text.begin(), text.end()};
}

// Passes newlines and the characters 32 to 126, so a tab, a carriage return or a byte of a
// multibyte character fails. Empty text passes.
bool isPlainText(const std::string& text) {
  return std::all_of(text.begin(), text.end(), [](char c) { return c == '\n' || (c >= 32 && c <= 126); });
}

// Walks each template once, checking its own rules on the spot and gathering which features occur.
// The gathered sets and flags are judged after the loop, since one letter of a kind anywhere is
// enough.
TEST(ShippedTexts, TheMailCoversEveryTriggerAndKeepsItsRules) {
  const std::vector<uint8_t> bytes = shippedFile("emails.dat");
  MemoryReader in(bytes);
  std::map<std::uint32_t, EmailTemplate> templates;
  ASSERT_TRUE(readEmailTemplates(in, templates));
  // A successful read must also use up the file; bytes left over would mean that writer and reader
  // disagree on its length.
  EXPECT_EQ(in.bytesLeft(), 0u);
  EXPECT_GE(templates.size(), 40u);
  std::set<std::uint32_t> triggers;
  bool repeatable = false, limited = false, followUps = false;
  for (const auto& [id, mail] : templates) {
    triggers.insert(mail.trigger);
    repeatable = repeatable || mail.repeatable;
    // Limited means that fewer replies are offered than the letter holds, such as 2 of 3. A letter
    // that offers all of its replies does not count.
    limited = limited || mail.offeredReplies < static_cast<std::int32_t>(mail.replies.size());
    if (mail.trigger == 1) {
      EXPECT_TRUE(mail.rate > 0 && mail.rate <= 1500) << id;
    }
    EXPECT_TRUE(isPlainText(mail.sender + mail.subject + mail.body)) << id;
    for (const EmailReply& reply : mail.replies) {
      EXPECT_TRUE(isPlainText(reply.text)) << id;
      if (reply.hasFollowUp) {
        // The whole map is read by now, so a reply may name a letter that stands later in the
        // file.
        EXPECT_TRUE(templates.contains(reply.followUpId)) << id;
      }
      followUps = followUps || reply.hasFollowUp;
    }
  }
  // Equality works both ways: a trigger no letter uses fails, and so does a value outside 0 to 3.
  EXPECT_EQ(triggers, (std::set<std::uint32_t>{0, 1, 2, 3}));
  EXPECT_TRUE(repeatable && limited && followUps);
  EXPECT_TRUE(templates.contains(kCampaignEndingMailId));
}

TEST(ShippedTexts, TheArchiveReadsToTheEnd) {
  const std::vector<uint8_t> bytes = shippedFile("archive.dat");
  MemoryReader in(bytes);
  const std::vector<ArchiveEntry> entries = readArchive(in);
  // The reader hands back only the entries and no success flag, so the bytes left show whether it
  // reached the end.
  EXPECT_EQ(in.bytesLeft(), 0u);
  EXPECT_GE(entries.size(), 15u);
  for (const ArchiveEntry& entry : entries) {
    // The limit counts bytes: a title of 24 passes, one of 25 fails.
    EXPECT_LE(entry.title.size(), 24u) << entry.title;
    EXPECT_TRUE(isPlainText(entry.title + entry.text)) << entry.title;
  }
}

// A text that ranks ships by a figure of ships.cfg: an archive entry's title or a letter's label, the words that
// say it, and the ships it puts above the others. Where a retune could tip two near ships either way, the texts
// compare only ships that stand well apart.
struct ShipClaim {
  const char* text;
  // Searched for as an exact substring, so a change of case or punctuation in the text also fails
  // the claim.
  const char* words;
  float ShipParams::*figure;
  // Each ship here must beat each ship in the list below; the order within either list means
  // nothing.
  std::vector<const char*> above;
  std::vector<const char*> below;
};

constexpr float ShipParams::*kHull = &ShipParams::Health;
constexpr float ShipParams::*kSpeed = &ShipParams::SpeedMax;
constexpr float ShipParams::*kTurn = &ShipParams::TurnMax;

// A sentence that ranks by two figures has a row for each. Where it calls a ship slow or clumsy,
// that ship stands in the lower list: the Persuader is above the others by hull and below them by
// speed.
const ShipClaim kShipClaims[] = {
    {"Sawtooth",
     "the hull is the thinnest on the flight deck",
     kHull,
     {"Shark", "Lurker", "Barracuda", "Persuader", "Spearhead"},
     {"Sawtooth"}},
    {"Sawtooth",
     "the highest top speed of any fighter in the squadron",
     kSpeed,
     {"Sawtooth"},
     {"Shark", "Lurker", "Barracuda", "Persuader", "Spearhead"}},
    {"Lurker", "a hull a little sturdier than the Shark's", kHull, {"Lurker"}, {"Shark"}},
    {"Barracuda", "on a tough hull", kHull, {"Barracuda"}, {"Shark", "Sawtooth"}},
    {"Persuader",
     "The Persuader is slow, broad and heavily armoured.",
     kHull,
     {"Persuader"},
     {"Shark", "Sawtooth", "Lurker", "Barracuda", "Spearhead"}},
    {"Persuader",
     "The Persuader is slow, broad and heavily armoured.",
     kSpeed,
     {"Shark", "Sawtooth", "Lurker", "Barracuda", "Spearhead"},
     {"Persuader"}},
    {"Spearhead",
     "Only the Persuader carries a heavier hull.",
     kHull,
     {"Spearhead"},
     {"Shark", "Sawtooth", "Lurker", "Barracuda"}},
    {"The Duzevadod",
     "anvil cruisers can take more punishment than any hull of comparable size",
     kHull,
     {"Anvil"},
     {"Stinger", "Spire"}},
    {"The Duzevadod", "They turn badly", kTurn, {"Stinger", "Spire"}, {"Anvil"}},
    {"intel-duzevadod",
     "anvil cruisers take more fire than any other cruiser of their size",
     kHull,
     {"Anvil"},
     {"Stinger", "Spire"}},
    {"intel-duzevadod", "Their weakness is their turning.", kTurn, {"Stinger", "Spire"}, {"Anvil"}},
    {"juno-drink", "The big spires take forever to crack", kHull, {"Spire"}, {"Shard"}},
};

TEST(ShippedTexts, WhatTheTextsSayOfHullsSpeedsAndTurnsHoldsInShipsCfg) {
  const std::string folder = std::string(KARVOSSA_SOURCE_DIR) + "/data/texts/";
  // Archive titles and letter names share this map, and the letters go in second, so a letter
  // named like a title would replace that entry.
  std::map<std::string, std::string> texts;
  for (const auto& entry : parseArchiveSource(testing::readBytes(folder + "archive.txt"))) {
    texts[entry.title] = entry.text;
  }
  for (const auto& record : parseMailSource(testing::readBytes(folder + "emails.txt"))) {
    texts[record.name] = record.body;
  }
  const test::DataSetShipTypes types{std::initializer_list<int>{}};
  std::map<std::string, const ShipParams*> ships;
  for (const ShipTypeRow& row : shipTypeTable) {
    // A row without a loaded type is left out, and a claim that names its ship then stops the test
    // at the lookup below.
    if (const ShipType* type = shipType(row.id)) ships[type->displayName] = &type->params;
  }
  for (const ShipClaim& claim : kShipClaims) {
    SCOPED_TRACE(::testing::Message() << claim.text << ": " << claim.words);
    // Ends the test here, because the lookup on the next line would throw for a missing text.
    ASSERT_TRUE(texts.contains(claim.text));
    EXPECT_NE(texts.at(claim.text).find(claim.words), std::string::npos) << "the text no longer says it";
    for (const char* higher : claim.above) {
      for (const char* lower : claim.below) {
        ASSERT_TRUE(ships.contains(higher) && ships.contains(lower)) << higher << ", " << lower;
        // Strictly greater, so equal figures fail. The Spearhead's hull is compared with four
        // ships, and the Persuader's own row puts it above the Spearhead.
        EXPECT_GT(ships.at(higher)->*claim.figure, ships.at(lower)->*claim.figure) << higher << " above " << lower;
      }
    }
  }
}

}  // namespace
}  // namespace karvossa
