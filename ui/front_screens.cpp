/*
 * Lays out the screens around play: profile choice, new profile, main menu, pause menu, controls
 * reference and intro story. The layout functions place shared widgets and return the picture the
 * screen uses. scanProfiles fills the profile list from the folders on disk, and acceptProfileName
 * checks a typed name against that list, so a scan has to come before it. A name that passes
 * becomes a profile, and the main menu follows.
 */
#include "ui/front_screens.h"

#include <cerrno>
#include <set>
#include <string>

#include "audio/music_tracks.h"
#include "base/text_compare.h"
#include "campaign/battle.h"
#include "campaign/player_file.h"
#include "campaign/profile.h"
#include "core/directory_iterator.h"
#include "core/file_paths.h"
#include "core/log.h"
#include "render/font.h"
#include "ui/menu_hooks.h"
#include "ui/menu_layout.h"
#include "ui/menu_message_box.h"
#include "ui/slide_show.h"
#include "ui/ui_state.h"
#include "ui/widget_set.h"
#include "world/world.h"

namespace karvossa {

namespace {

constexpr int cx = uiSpace.x / 2;
constexpr int cy = uiSpace.y / 2;
constexpr char kProfilesFolder[] = "Players";

Rect point(int x, int y) { return {x, y, x, y}; }

// Lifts the bottom edge and leaves the top where it is: with a row step of 40, three rows turn a
// bottom of 600 into 480. The main menu sets its buttons apart this way.
Rect raisedBy(const Rect& rect, int rows) { return {rect.x0, rect.y0, rect.x1, rect.y1 - rows * rowStep()}; }

Rect shiftedBy(const Rect& rect, int dy) { return {rect.x0, rect.y0 + dy, rect.x1, rect.y1 + dy}; }

// Strips spaces but not tabs, so "  Ann B " becomes "Ann B". A text of nothing but spaces comes
// back empty, which acceptProfileName refuses.
std::string withoutOuterBlanks(const std::string& text) {
  const size_t first = text.find_first_not_of(' ');
  if (first == std::string::npos) return "";
  return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

// Letter case does not count, so an existing "Anna" blocks "anna". The names come from the last
// scan, and a folder skipped there is not found here.
bool nameTaken(const std::string& name) {
  const std::vector<ProfileEntry>& entries = profileList.entries;
  for (auto entry = entries.rbegin(); entry != entries.rend(); ++entry) {
    if (equalsNoCase(entry->shownName, name)) return true;
  }
  return false;
}

// A folder the player may not even know of (a failed create leaves one) is no news on the screen: run.log
// tells of it, once a run.
void tellSkipped(const std::string& folder, int cause) {
  static std::set<std::string> told;
  if (!told.insert(fullPath(folder)).second) return;
  log.status() << "Skipping profile \"" << folder << "\": its player file is ";
  if (cause == EFBIG) {
    log << "too large (over " << kMaxPlayerFileBytes << " bytes)" << std::endl;
  } else {
    log << "missing, unreadable or damaged" << std::endl;
  }
}

}  // namespace

MenuPicture layoutProfileSelect() {
  setMusicMode(MusicMode::Menu);
  // The panel is added ahead of the widgets that lie on it.
  addWidgetAt(menuPanel, {cx - 290, cy - 170, cx + 290, cy + 170});
  // The list and its selection stay what the player sees, and what a question over it is about.
  if (!rebuildingUiState()) scanProfiles();
  addWidgetAt(profileList, {cx - 250, cy - 140, cx + 90, cy + 140});
  const int firstRow = cy - 125;
  addWidgetAt(selectProfileButton, point(cx + 120, firstRow));
  addWidgetAt(deleteProfileButton, point(cx + 120, firstRow + rowStep() + 14));
  addWidgetAt(newProfileButton, point(cx + 120, firstRow + 2 * rowStep() + 14));
  freshProfile = true;
  return MenuPicture::None;
}

MenuPicture layoutNewProfile() {
  addWidgetAt(menuPanel, {cx - 270, cy - 120, cx + 270, cy + 120});
  promptLabel.setText("What is the name of the new prisoner profile?");
  promptLabel.setAlignment(AlignCentre);
  addWidgetAt(promptLabel, point(cx, cy - 70));
  addWidgetAt(nameEntry, {cx - 150, cy - 15, cx + 150, cy - 15});
  addWidgetAt(nameOkButton, point(cx - 200, cy + 60));
  addWidgetAt(nameCancelButton, point(cx + 200, cy + 60));
  freshProfile = true;
  return MenuPicture::None;
}

MenuPicture layoutMainMenu() {
  setMusicMode(MusicMode::Menu);
  addWidgetAt(letterboxBar, menuArea);
  // Both buttons take the same place, so one of them is added, depending on whether the intro
  // story has been shown.
  addWidgetAt(profile.introStoryShown() ? continueButton : startButton, menuArea);
  addWidgetAt(profileButton, raisedBy(menuArea, 3));
  addWidgetAt(settingsButton, raisedBy(menuArea, 2));
  addWidgetAt(manualButton, raisedBy(menuArea, 1));
  addWidgetAt(exitButton, menuArea);
  if (battle.outcome == BattleOutcome::NoPlayer) world.setPaused(false, menuNow());
  return MenuPicture::None;
}

MenuPicture layoutPauseMenu() {
  addWidgetAt(letterboxBar, menuArea);
  // Spreads the four items evenly around the menu area's own place: with a row step of 40 the
  // shifts are -60, -20, 20 and 60.
  const int top = -(3 * rowStep()) / 2;
  MenuButton* items[] = {&resumeButton, &referenceButton, &pauseSettingsButton, &quitButton};
  for (int i = 0; i < 4; ++i) addWidgetAt(*items[i], shiftedBy(menuArea, top + i * rowStep()));
  return MenuPicture::None;
}

MenuPicture layoutControlsReference() {
  addWidgetAt(backButton, {menuArea.x0, menuArea.y0, menuArea.x1, menuArea.y1 + 50});
  return MenuPicture::ControlsReference;
}

MenuPicture layoutStory() {
  buildIntroShow(slideShow);
  addWidgetAt(slideShow, menuArea);
  slideShow.start(menuNow());
  return MenuPicture::None;
}

void scanProfiles() {
  // Emptied before the folder is opened, so a missing folder leaves an empty list and not the
  // entries of an earlier scan.
  profileList.entries.clear();
  profileList.selected = 0;
  profileList.cursor = 0;
  DirectoryIterator listing;
  if (!listing.open(kProfilesFolder)) return;
  while (listing.next()) {
    if (listing.kind() != DirectoryEntry) continue;
    std::string folder = std::string(kProfilesFolder) + "/" + listing.name();
    std::string shownName = readProfileName(folder);
    if (shownName.empty()) {
      // errno is read straight after the failed read, before another call can change it, and it
      // decides which cause the log names.
      tellSkipped(folder, errno);
      continue;
    }
    profileList.entries.push_back({std::move(shownName), std::move(folder)});
  }
}

int profileCount() { return profileList.count(); }

void acceptProfileName() {
  // The trimmed name is both checked and created, so "Anna " cannot become a second "Anna".
  const std::string name = withoutOuterBlanks(nameEntry.text());
  if (name.empty()) {
    showMessageBox(MessageBoxKind::NameRequired);
    return;
  }
  if (nameTaken(name)) {
    showMessageBox(MessageBoxKind::ProfileExists);
    return;
  }
  // A profile that could not be written is not made: the screen stays for another try.
  if (!profile.create(name)) {
    profile.close();
    return;
  }
  enterUiState(UiState::MainMenu);
}

}  // namespace karvossa
