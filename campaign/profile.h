// The prisoner profile of the running game (the global `profile`): the ProfileData that player.dat keeps, the
// folder it lives in under Players/, and the player's control bindings, which the profile owns for its whole life.
// A loaded profile has a non-empty name.
//
// create, load and save report failure by their results (and a log line); a failed load changes nothing but the
// controls. The campaign operations (turns, offers, results, briefings) are in campaign_turns.cpp, the mail
// operations in profile_mail.cpp.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "campaign/profile_data.h"
#include "core/controls.h"

namespace karvossa {

class Profile : public ProfileData {
 public:
  static constexpr std::int32_t kStartingDebt = 500000000;

  // "Players/" + prisoner number + "/" for a created profile; the folder given to load, ending in '/'.
  std::string folder;

  bool isLoaded() const { return !name.empty(); }
  Controls& controls() { return controls_; }

  // Makes and saves a new profile with its generator seeded from the clock.
  bool create(const std::string& playerName);
  // The same with the generator in the given state instead (reproducible profiles).
  bool create(const std::string& playerName, std::uint32_t randomState);
  // Makes the profile of the folder active. False with an error line naming the file when it is there but cannot
  // be read or holds more than kMaxPlayerFileBytes (every field left as it was, the folder's controls loaded), and
  // with "Player file is wrong version or invalid." when it does not decode (no profile is active then).
  bool load(const std::string& profileFolder);
  // Writes player.dat (replacing the old file whole) and controls.dat. False, with an error line and a call of
  // profileSaveFailed, when player.dat could not be written; nothing is written while no profile is active.
  // A controls.dat that alone could not be written gets the call too. The consequence, when given, tells the
  // player what the game does about a failure.
  bool save(std::string_view consequence = {});
  // Forgets the active profile without writing anything.
  void close();
  // The Accept of the control screens: writes controls.dat whatever it held, calling profileSaveFailed when it
  // could not.
  void saveControls();
  void loadControls();

  std::int32_t shipClass() const { return chosenShipClass; }
  bool introStoryShown() const { return (flags & IntroStoryShown) != 0; }
  // Sets the flag; true when it was not set before.
  bool markIntroStoryShown();

  // The campaign: two turns a week, offers on the even (mission) turns.
  std::int32_t week() const { return turn / 2 + 1; }
  bool isMissionTurn() const { return turn % 2 == 0; }
  // The next turn: its mail, its offers (on a mission turn), not yet saved.
  void enterNextTurn();
  // enterNextTurn, then save: the player's Next Week. Once the campaign is won it moves on to the next week's
  // (even) turn, with the mail of the turn it passes. When the save fails the profile goes back to the turn it
  // had, so that no turn is shown that was not stored; false then.
  bool advanceTurn();
  // A won battle may complete its campaign battle and takes its reward off the debt (not for the Final one).
  void applyBattleResult(const BattleOffer& offer, bool won, bool enemiesLeft);
  // The briefing stage of the battle about to be flown, once per stage; -1 when already shown.
  int nextBriefingStage();
  // The mission screen's text for offers[index] (a valid index, known ship classes).
  std::string briefingText(int index) const;

  // The mail: scheduled per turn, delivered into the inbox for one turn.
  void scheduleEmails();
  int unreadCount() const;
  void messageHeader(int index, std::string& subject, std::string& sender, bool& read) const;
  // The expanded body; marks the message read.
  std::string openMessage(int index);
  int replyCount(int index) const;
  std::string replyText(int index, int choice) const;
  // Answers the message: its follow-up next turn, the reply's amount onto the debt. An index or choice out of
  // range is ignored.
  void chooseReply(int index, int choice);
  // The text with its {player}, {debt}, {repaid}, {$...} and {!$...} tokens replaced; the last amount token sets
  // *amount. The debt and what was repaid of it (the starting debt less the debt) are written as the PAD writes
  // money.
  std::string expandEmailText(std::string_view text, std::int64_t* amount = nullptr) const;

 private:
  void startNew(const std::string& playerName);
  void forgetActive();
  void deliverCampaignEnding();
  void passIntoNextWeek();

  Controls controls_;
};

extern Profile profile;

// Told of every failed save of player.dat: the file, the reason (the system's error text) and the consequence
// given to save (may be empty). The menus show it; none by default.
extern void (*profileSaveFailed)(const std::string& file, const std::string& reason, std::string_view consequence);
// The text that tells the player of a failed save.
std::string saveFailureText(const std::string& file, const std::string& reason, std::string_view consequence);

// The name in the folder's player.dat, read from its header alone; "" when it does not open (errno saying why),
// holds more than kMaxPlayerFileBytes (errno EFBIG) or holds no name of version 5 (errno EINVAL).
std::string readProfileName(std::string_view profileFolder);
// Two digits, a letter, a digit, "-", four digits, "-", a digit, a letter: 0 gives "00A0-0000-0A".
std::string formatPrisonerNumber(std::uint32_t value);
// Deletes a profile folder: only a real folder directly below Players/, never through a symbolic link; its plain
// files, then the folder. True when the folder is gone.
bool deleteProfileFolder(std::string_view profileFolder);

}  // namespace karvossa
