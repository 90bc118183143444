/*
 * Gives the screen tests a way to see which widgets a layout touched, and a small campaign state
 * to lay out. runLayout marks the candidates with an impossible rectangle, runs the layout and
 * reports those whose rectangle changed. ScreenProfile fills the global profile, mail templates
 * and search roots and enters its scratch folder; its destructor undoes this, so it must outlive
 * whatever uses them.
 */
#include "tests/ui/screen_fixtures.h"

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <stdexcept>

#include "campaign/email_templates.h"
#include "campaign/profile.h"
#include "core/resource_locator.h"
#include "ui/widget.h"

namespace karvossa::testing {

namespace {

constexpr Rect kUnplaced{-7, -7, -7, -7};
// The three templates take consecutive ids from here, and the destructor erases the same three.
constexpr std::uint32_t kFirstMail = 9001;

EmailTemplate mail(const char* subject, const char* sender, const char* body) {
  EmailTemplate t;
  t.subject = subject;
  t.sender = sender;
  t.body = body;
  return t;
}

BattleOffer offer(std::int32_t reward) {
  BattleOffer o;
  o.squads = {0, 1};
  o.enemyClasses = {12, 12, 6};
  o.reward = reward;
  o.difficulty = 1;
  return o;
}

}  // namespace

bool Placement::has(const Widget& widget) const {
  return std::find(placed.begin(), placed.end(), &widget) != placed.end();
}

Placement runLayout(const std::function<MenuPicture()>& layout, const std::vector<Widget*>& candidates) {
  // Clears rectangles left by an earlier layout, which would otherwise count as placed.
  for (Widget* w : candidates) w->setRect(kUnplaced);
  Placement placement{layout(), {}};
  for (Widget* w : candidates) {
    if (w->getRect() != kUnplaced) placement.placed.push_back(w);
  }
  return placement;
}

// previousDirectory_ is taken in the initializer, before the body changes the working directory.
ScreenProfile::ScreenProfile() : previousDirectory_(std::filesystem::current_path().string()) {
  std::filesystem::create_directories(scratch.at("Players/12A3-4567-8B"));
  if (chdir(scratch.path().c_str()) != 0) throw std::runtime_error("cannot enter " + scratch.path());
  resourceLocator.clear();
  addSearchRoot(".");
  emailTemplates[kFirstMail] = mail("Welcome aboard", "The Warden", "Report to the hangar, {player}.");
  emailTemplates[kFirstMail + 1] = mail("Rations", "Quartermaster", "Rations are cut again.");
  EmailTemplate bet = mail("A small wager", "Cell 14", "Fancy a bet on the next launch?");
  bet.replies = {{"Yes.", false, 0}, {"No.", false, 0}};
  emailTemplates[kFirstMail + 2] = bet;

  profile.close();
  profile.name = "Tester";
  profile.prisonerNumber = "12A3-4567-8B";
  profile.folder = "Players/12A3-4567-8B/";
  profile.debt = 499000000;
  profile.turn = 2;
  profile.chosenShipClass = 1;
  profile.flags = 0;
  profile.offers = {offer(150000), offer(250000), offer(400000)};
  profile.selectedOffer = 0;
  // Each entry names its template by id; only the third offers replies, by their indices 0 and 1.
  profile.inbox = {{kFirstMail, false, {}}, {kFirstMail + 1, true, {}}, {kFirstMail + 2, false, {0, 1}}};
  profile.ownRecord = PilotRecord{};
  for (int mate = 0; mate < 9; ++mate) {
    SquadPilotRecord& pilot = profile.squadPilots[static_cast<size_t>(mate)];
    pilot.number = static_cast<std::uint32_t>(1000 + mate);
    pilot.record = PilotRecord{};
  }
}

ScreenProfile::~ScreenProfile() {
  profile.close();
  for (std::uint32_t id = kFirstMail; id < kFirstMail + 3; ++id) emailTemplates.erase(id);
  resourceLocator.clear();
  // Leaves the scratch folder before the scratch member is destroyed. A destructor should not
  // throw, so a failure is only printed.
  if (chdir(previousDirectory_.c_str()) != 0) std::perror("chdir");
}

}  // namespace karvossa::testing
