// The PAD screens built from a small profile: the entries and statuses of the home page, the inbox and a mail,
// the archive, the mission with its briefing, and the ship slots.
#include "ui/pad_screens.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "campaign/archive.h"
#include "campaign/profile.h"
#include "tests/ui/screen_fixtures.h"
#include "tests/ui/widget_events.h"
#include "tools/datakit/formats/archive_writer.h"
#include "ui/menu_layout.h"
#include "ui/screen_layouts.h"
#include "ui/ship_infos.h"
#include "ui/widget_set.h"

namespace karvossa {
namespace {

using testing::kStandInLine;
using testing::runLayout;

// Rows of the PAD page start below the title line.
constexpr int kFirstEntryY = padRect.y0 + kStandInLine + 33;

std::vector<Widget*> headerWidgets() { return {&padFrame, &padBackButton, &nextWeekButton, &flyMissionButton}; }

std::vector<Widget*> homeWidgets() {
  std::vector<Widget*> w = headerWidgets();
  for (Widget* entry :
       std::vector<Widget*>{&emailsEntry, &missionEntry, &shipEntry, &archiveEntry, &weekLabel, &debtLabel}) {
    w.push_back(entry);
  }
  return w;
}

std::vector<Widget*> slotWidgets() {
  std::vector<Widget*> w;
  for (ModelButton& slot : shipSlots) w.push_back(&slot);
  return w;
}

class PadScreenTest : public ::testing::Test {
 protected:
  void SetUp() override { testing::useStandInFonts(); }
  void TearDown() override { releaseArchive(); }

  testing::RecordingMenus menus;
  testing::ScreenProfile screenProfile;
};

TEST_F(PadScreenTest, HomeOnAMissionTurn) {
  const auto home = runLayout(layoutPadHome, homeWidgets());
  EXPECT_EQ(home.picture, MenuPicture::CellMissionDue);
  EXPECT_EQ(home.placed, (std::vector<Widget*>{&padFrame, &flyMissionButton, &emailsEntry, &missionEntry, &shipEntry,
                                               &archiveEntry, &weekLabel, &debtLabel}));
  EXPECT_EQ(emailsEntry.getRect(), (Rect{114, kFirstEntryY, 910, kFirstEntryY + kStandInLine}));
  EXPECT_EQ(archiveEntry.getRect().y0, kFirstEntryY + 3 * 2 * kStandInLine);
  EXPECT_EQ(emailsEntry.status, "( 2 unread )");
  EXPECT_EQ(missionEntry.status, "");
  EXPECT_EQ(shipEntry.status, "");
  EXPECT_EQ(weekLabel.text(), "Week: 2");
  EXPECT_EQ(debtLabel.text(), "Debt to Society: $499,000,000");
  EXPECT_EQ(padFrame.title() + padFrame.subTitle(), "PAD Version 3.0");
  EXPECT_EQ(flyMissionButton.getRect(), cornerRect);
}

TEST_F(PadScreenTest, HomeBetweenMissions) {
  profile.turn = 3;
  for (InboxEntry& mail : profile.inbox) mail.read = true;
  const auto home = runLayout(layoutPadHome, homeWidgets());
  EXPECT_EQ(home.picture, MenuPicture::Cell);
  EXPECT_EQ(home.placed,
            (std::vector<Widget*>{&padFrame, &nextWeekButton, &emailsEntry, &archiveEntry, &weekLabel, &debtLabel}));
  EXPECT_EQ(archiveEntry.getRect().y0, kFirstEntryY + 2 * kStandInLine) << "Archive in the second row";
  EXPECT_EQ(emailsEntry.status, "");
}

TEST_F(PadScreenTest, HomeStatusesOfAnUnchosenMissionAndShip) {
  struct Case {
    size_t offers;
    const char* missionStatus;
  };
  for (const Case c : {Case{1, "( special )"}, Case{3, "( unselected )"}}) {
    profile.offers.resize(c.offers);
    profile.selectedOffer = -1;
    profile.chosenShipClass = -1;
    layoutPadHome();
    EXPECT_EQ(missionEntry.status, c.missionStatus) << c.offers;
    EXPECT_EQ(shipEntry.status, "( unselected )");
  }
}

// The campaign as the won last battle leaves it: no offers on any turn.
void winTheCampaign() {
  profile.flags |= CampaignWon;
  profile.offers.clear();
  profile.selectedOffer = -1;
}

// After the won last battle every turn is a week in the cell: the mission page, to say that the campaign is over,
// and Next Week, never a ship to choose or a mission to fly. An earlier game left the battle offered on its turn.
TEST_F(PadScreenTest, HomeAfterTheCampaignIsWon) {
  const struct {
    std::int32_t turn;
    bool battleLeftOffered;
  } cases[] = {{2, false}, {3, false}, {2, true}};
  const std::vector<BattleOffer> offers = profile.offers;
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::Message() << "turn " << c.turn << (c.battleLeftOffered ? ", battle left offered" : ""));
    winTheCampaign();
    if (c.battleLeftOffered) {
      profile.offers = offers;
      profile.selectedOffer = 0;
    }
    for (InboxEntry& mail : profile.inbox) mail.read = true;
    profile.turn = c.turn;
    const auto home = runLayout(layoutPadHome, homeWidgets());
    EXPECT_EQ(home.picture, MenuPicture::Cell);
    EXPECT_EQ(home.placed, (std::vector<Widget*>{&padFrame, &nextWeekButton, &emailsEntry, &missionEntry, &archiveEntry,
                                                 &weekLabel, &debtLabel}));
    EXPECT_EQ(missionEntry.status, "");
  }
}

TEST_F(PadScreenTest, TheMissionPageSaysTheCampaignIsOver) {
  winTheCampaign();
  const auto mission = runLayout(layoutPadMission, {&padFrame, &missionCaption, &missionButtons[0], &missionText,
                                                    &padBackButton, &nextWeekButton, &flyMissionButton});
  EXPECT_EQ(mission.placed, (std::vector<Widget*>{&padFrame, &missionText, &padBackButton, &nextWeekButton}));
  EXPECT_EQ(mission.picture, MenuPicture::Cell);
  ASSERT_EQ(missionText.paragraphs().size(), 1u);
  EXPECT_EQ(missionText.paragraphs()[0].text.rfind("The campaign is over.\n\n", 0), 0u);
  EXPECT_EQ(missionText.getRect().y0, padRect.y0 + 33 + kStandInLine);
}

TEST_F(PadScreenTest, InboxListsTheMail) {
  const auto inbox = runLayout(layoutPadInbox, {&padFrame, &mailList, &padBackButton, &flyMissionButton});
  EXPECT_EQ(inbox.placed.size(), 4u);
  ASSERT_EQ(mailList.rows().size(), 3u);
  EXPECT_EQ(mailList.rows()[0].subject, "Welcome aboard");
  EXPECT_EQ(mailList.rows()[0].sender, "The Warden");
  EXPECT_FALSE(mailList.rows()[0].dimmed);
  EXPECT_TRUE(mailList.rows()[1].dimmed) << "read";
  EXPECT_EQ(mailList.getRect().y0, padRect.y0 + 55 + 2 * kStandInLine);
  EXPECT_TRUE(flyMissionButton.enabled());
  EXPECT_EQ(padFrame.title() + padFrame.subTitle(), "PAD Version 3.0 / Inbox");
}

TEST_F(PadScreenTest, OpeningAMailReadsItAndHoldsTheWeek) {
  layoutPadInbox();
  mailList.selected = 2;
  const int unread = profile.unreadCount();
  layoutPadMessage();
  EXPECT_EQ(profile.unreadCount(), unread - 1);
  const auto& text = textView.paragraphs();
  ASSERT_EQ(text.size(), 5u);
  EXPECT_EQ(text[1].text, "A small wager");
  EXPECT_EQ(text[1].x, 100);
  EXPECT_EQ(text[3].text, "Cell 14");
  EXPECT_EQ(text[3].y, kStandInLine);
  EXPECT_EQ(text[4].text, "Fancy a bet on the next launch?");
  EXPECT_EQ(text[4].y, 3 * kStandInLine);
  EXPECT_TRUE(replyButton.enabled());
  EXPECT_FALSE(flyMissionButton.enabled());
  EXPECT_FALSE(nextWeekButton.enabled());
  EXPECT_EQ(padFrame.title() + padFrame.subTitle(), "PAD Version 3.0 / Inbox / Message");

  mailList.selected = 0;
  layoutPadMessage();
  EXPECT_FALSE(replyButton.enabled()) << "a mail without replies";
  EXPECT_EQ(textView.paragraphs()[4].text, "Report to the hangar, 12A3-4567-8B.");
  layoutPadInbox();
  EXPECT_TRUE(flyMissionButton.enabled()) << "the inbox gives the week back";
}

TEST_F(PadScreenTest, AMessageWithNoMailShowsNothing) {
  profile.inbox.clear();
  layoutPadInbox();
  layoutPadMessage();
  EXPECT_TRUE(textView.paragraphs().empty());
  EXPECT_FALSE(replyButton.enabled());
}

TEST_F(PadScreenTest, ArchiveListsTheTitles) {
  const auto bytes = writeArchiveFile({{"Shark", "A fighter."}, {"Regulations", "Rules."}});
  testing::writeBytes(screenProfile.scratch.at("archive.dat"), {bytes.begin(), bytes.end()});
  textView.addParagraph("left over", 0, 1, 1, 1);
  const auto archive = runLayout(layoutPadArchive, {&padFrame, &archiveList, &textView, &padBackButton});
  EXPECT_EQ(archive.placed.size(), 4u);
  EXPECT_EQ(archiveList.titles, (std::vector<std::string>{"Shark", "Regulations"}));
  EXPECT_EQ(archiveList.selected(), ArchiveList::kNoSelection);
  EXPECT_TRUE(textView.paragraphs().empty());
  EXPECT_EQ(archiveList.getRect().x1, padRect.x0 + 266);
  EXPECT_EQ(textView.getRect().x0, padRect.x0 + 294);
}

TEST_F(PadScreenTest, MissionShowsTheSelectedOffer) {
  profile.selectedOffer = 1;
  const auto mission = runLayout(layoutPadMission, {&padFrame, &missionCaption, &missionButtons[0], &missionText});
  EXPECT_EQ(mission.placed.size(), 4u);
  EXPECT_EQ(missionButtons[0].picture, &missionPictures[1]);
  EXPECT_FALSE(missionButtons[0].enabled());
  EXPECT_FALSE(missionButtons[0].chosen);
  EXPECT_TRUE(missionButtons[1].chosen);
  EXPECT_EQ(missionButtons[0].getRect().x1 - missionButtons[0].getRect().x0, 220);
  ASSERT_EQ(missionText.paragraphs().size(), 1u);
  EXPECT_EQ(missionText.paragraphs()[0].text, profile.briefingText(1));
  EXPECT_NE(missionText.paragraphs()[0].text.find("$250,000"), std::string::npos);
}

TEST_F(PadScreenTest, NoOfferShowsNoPictureAndNoBriefing) {
  profile.selectedOffer = -1;
  layoutPadMission();
  EXPECT_EQ(missionButtons[0].picture, nullptr);
  for (const ImageButton& button : missionButtons) EXPECT_FALSE(button.chosen);
  EXPECT_TRUE(missionText.paragraphs().empty());
}

struct SlotCase {
  int offer;
  std::vector<int> placed;
  std::vector<int> enabled;
};

class ShipSlotTest : public PadScreenTest, public ::testing::WithParamInterface<SlotCase> {};

TEST_P(ShipSlotTest, OffersItsSlots) {
  const SlotCase& c = GetParam();
  profile.selectedOffer = c.offer;
  const auto ship = runLayout(layoutPadShip, slotWidgets());
  std::vector<int> placed;
  std::vector<int> enabled;
  for (int slot = 0; slot < kShipSlotCount; ++slot) {
    if (!ship.has(shipSlots[slot])) continue;
    placed.push_back(slot);
    if (shipSlots[slot].enabled()) enabled.push_back(slot);
  }
  EXPECT_EQ(placed, c.placed);
  EXPECT_EQ(enabled, c.enabled);
}

INSTANTIATE_TEST_SUITE_P(Offers, ShipSlotTest,
                         ::testing::Values(SlotCase{0, {0, 1, 2, 3, 4}, {0, 2, 4}},
                                           SlotCase{1, {0, 1, 2, 3, 4}, {0, 2, 4}},
                                           // The four slots with no ship type behind them take no place.
                                           SlotCase{2, {0, 1, 2, 3, 4, 5}, {5}}));

TEST_F(PadScreenTest, ShipSlotsSitInTheirRows) {
  profile.selectedOffer = 0;
  layoutPadShip();
  EXPECT_EQ(shipSlots[0].getRect(), (Rect{118, 128, 274, 215}));
  EXPECT_EQ(shipSlots[4].getRect(), (Rect{754, 128, 910, 215}));
  profile.selectedOffer = 2;
  layoutPadShip();
  EXPECT_EQ(shipSlots[0].getRect(), (Rect{221, 120, 335, 169}));
  EXPECT_EQ(shipSlots[4].getRect(), (Rect{689, 120, 803, 169}));
  // Alone in its row, the advanced fighter stands under the middle of the row above, with no empty places beside.
  EXPECT_EQ(shipSlots[5].getRect(), (Rect{455, 171, 569, 220}));
  EXPECT_EQ(shipSlots[5].getRect().x0, shipSlots[2].getRect().x0);
}

TEST_F(PadScreenTest, TheChosenShipShowsInTheViewNotInItsSlot) {
  profile.chosenShipClass = 2;
  layoutPadShip();
  EXPECT_FALSE(shipSlots[2].setFocus(FocusMode::Restore)) << "its slot shows no model";
  EXPECT_TRUE(shipSlots[0].setFocus(FocusMode::Restore));
  shipSlots[0].setFocus(FocusMode::Lose);
  ASSERT_EQ(shipStatsText.paragraphs().size(), 1u);
  EXPECT_EQ(shipStatsText.paragraphs()[0].text.rfind("Name: Sawtooth\nSpeed:\nHandling:\nArmour:\n", 0), 0u);
  EXPECT_EQ(shipDescriptionText.paragraphs()[0].text, shipInfos[2].description);
  EXPECT_EQ(profile.chosenShipClass, 2);
}

TEST_F(PadScreenTest, AShipTheLayoutDoesNotOfferIsUnchosen) {
  profile.chosenShipClass = 15;
  layoutPadShip();
  EXPECT_EQ(profile.chosenShipClass, -1);
  EXPECT_TRUE(shipStatsText.paragraphs().empty());
  EXPECT_TRUE(shipDescriptionText.paragraphs().empty());
}

struct SlotReading {
  int shipId;
  const char* name;
  const char* special;
  int speed;
  int handling;
  int armour;
};

// What the player reads of each slot, whatever the ships' figures in ships.cfg.
TEST(ShipInfos, EverySlotShowsItsShipNameSpecialAndRatings) {
  const SlotReading slots[kShipSlotCount] = {
      {1, "Shark", "Defensive Special: Shield\nNotes: Can't shoot while using shield.", 4, 4, 3},
      {4, "Barracuda",
       "Defensive Special: Self repairing nanites.\nNotes: Engine and weapons are disabled when under repair.", 3, 4,
       3},
      {2, "Sawtooth",
       "Offensive Special: Guns fire slower, but are stronger.\nNotes: Can't boost, but travels at high top speed.  "
       "No alternate weapon.",
       5, 2, 2},
      {5, "Persuader", "Offensive Special: Powered photon shot.\nNotes: Boost is longer than normal.", 2, 2, 4},
      {3, "Lurker", "Defensive special: Teleport\nNotes: Teleporting negates thrust.", 3, 3, 3},
      {15, "Spearhead",
       "Offensive special: Equipped with a ramming shield.\nNotes: Ramming shield won't protect from enemy fire.", 4, 4,
       4},
      {18, "Gunpowder", "Special Ability: None.\nNotes: Machineguns can overheat.", 5, 5, 4},
      {14, "Palteron",
       "Offensive special: Equipped with a disruptor missile.\nNotes: Stronger, slower, front firing guns.", 3, 3, 5},
      {16, "Red Blade", "Offensive special: Equipped with 5 mines.", 4, 4, 4},
      {17, "Metka-Wrar",
       "Offensive special: Equipped with 40 plasma missiles.\nNotes: Missiles attack the current target.", 4, 4, 4},
  };
  for (size_t slot = 0; slot < shipInfos.size(); ++slot) {
    const SlotReading& c = slots[slot];
    const ShipInfo& info = shipInfos[slot];
    EXPECT_EQ(shipSlotShips[slot], c.shipId) << "slot " << slot;
    EXPECT_STREQ(info.name, c.name) << "slot " << slot;
    EXPECT_STREQ(info.special, c.special) << c.name;
    EXPECT_EQ(info.speed, c.speed) << c.name;
    EXPECT_EQ(info.handling, c.handling) << c.name;
    EXPECT_EQ(info.armour, c.armour) << c.name;
  }
}

TEST(ShipInfos, EveryShipHasItsParagraph) {
  for (const ShipInfo& info : shipInfos) {
    const size_t length = std::strlen(info.description);
    EXPECT_GE(length, 400u) << info.name;
    EXPECT_LE(length, 700u) << info.name;
    for (const char* c = info.description; *c; ++c) EXPECT_TRUE(*c >= 32 && *c <= 126) << info.name;
  }
}

}  // namespace
}  // namespace karvossa
