// The whole game in one process, as a player walks it: the program's own start-up in a fresh game folder, SDL
// events pushed into the real queue (keys carrying keysym.unicode) and handed to the main loop's dispatch, the
// program's frames on the real World, and its shutdown. Fades and titles are skipped with Escape, as a player
// may, unless a frame slower than the fade has ended it; the menus and the flight run on the wall clock.
#include <GL/gl.h>
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "app/main_loop.h"
#include "app/program.h"
#include "app/subsystems.h"
#include "app/video_mode_change.h"
#include "base/block_pool.h"
#include "campaign/battle.h"
#include "campaign/hud.h"
#include "campaign/mission_offers.h"
#include "campaign/player_file.h"
#include "campaign/profile.h"
#include "core/clock.h"
#include "core/resource_locator.h"
#include "tests/support/child_test_process.h"
#include "tests/support/file_fixtures.h"
#include "tests/ui/menu_flow_fixture.h"
#include "tests/ui/widget_events.h"
#include "ui/menu_commands.h"
#include "ui/menu_message_box.h"
#include "ui/ui_state.h"
#include "ui/video_mode_hook.h"
#include "ui/widget_set.h"
#include "world/combat_pilot.h"
#include "world/damage_info.h"
#include "world/object_handle.h"
#include "world/player_controller.h"
#include "world/ship.h"
#include "world/team.h"
#include "world/world.h"

namespace karvossa {
namespace {

using testing::focusedMenuWidget;

// Game time flown before the battle is left.
constexpr float kFlightSeconds = 3;

// The child process that loads a saved profile: the folder to load, and the file it writes what it loaded to.
constexpr const char* kReloadFolderVariable = "KARVOSSA_RELOAD_FOLDER";
constexpr const char* kReloadResultVariable = "KARVOSSA_RELOAD_RESULT";

int liveTextureNames() {
  int count = 0;
  for (GLuint name = 1; name < 4096; ++name) count += glIsTexture(name) ? 1 : 0;
  return count;
}

class GameWalk : public ::testing::Test {
 protected:
  void SetUp() override {
    handlesBefore_ = handlePool().liveCount();
    std::filesystem::create_directory_symlink(KARVOSSA_GAME_DIR "/Data", folder_.at("Data"));
    std::ofstream(folder_.at("settings.cfg"))
        << "Ren.FullScreen = no\nRen.WindowedSize.x = 1024\nRen.WindowedSize.y = 768\nRen.Glow = no\n";
    previousDirectory_ = std::filesystem::current_path();
    std::filesystem::current_path(folder_.path());
    // What a program starting afresh finds; the program makes its own HUD and destroys it at shutdown.
    destroyHud();
    resourceLocator.clear();
    profile.close();
    nameEntry.setText("");
    showMessageBox(MessageBoxKind::None);
    startFlowPhase(FlowPhase::Idle, 0);
    battle.outcome = BattleOutcome::NoPlayer;
    installAttractBattleStarter();
    installMenus();
    connectWorld();
    setVideoModeChanger(changeVideoMode);
    Subsystems& s = subsystems();
    s.addSearchRoots();
    s.startSdl();
    s.enableKeyInput();
    startUp();
  }

  void TearDown() override {
    if (!shutDownDone_) shutDown();
    subsystems().quitVideo();
    createHud();
    resourceLocator.clear();
    std::filesystem::current_path(previousDirectory_);
  }

  // One turn of the main loop: the queued events dispatched, then a frame.
  void turn() {
    SDL_Event event;
    while (subsystems().pollEvent(event)) loop_.dispatch(event);
    inputSuppressed = false;
    runFrame();
  }

  // A press and its release, as a key tapped: a key pressed again while still down is a held key's repeat.
  void press(SDLKey sym, uint16_t unicode = 0) {
    SDL_Event event{};
    event.key = testing::keyPress(sym, unicode);
    SDL_PushEvent(&event);
    event.key.type = SDL_KEYUP;
    event.key.state = SDL_RELEASED;
    SDL_PushEvent(&event);
    turn();
  }
  void pressReturn() { press(SDLK_RETURN, 13); }
  void pressEscape() { press(SDLK_ESCAPE, 27); }
  void pressTimes(SDLKey sym, int times) {
    for (int i = 0; i < times; ++i) press(sym);
  }
  void type(const std::string& text) {
    for (char c : text) press(static_cast<SDLKey>(c), static_cast<uint16_t>(c));
  }
  // Escape on the fade, as a player may skip it; a loaded machine's frame can outlast the fade, which then has
  // already ended by itself.
  void skipFade(FlowPhase fade) {
    if (getFlowPhase() == fade) pressEscape();
  }

 public:
  // The walk's steps; each asserts where it arrives.
  // The first screen of a fresh folder to the main menu, with a saved prisoner.
  void createPrisoner() {
    ASSERT_EQ(getUiState(), UiState::NewProfile);
    type("Walker");
    pressReturn();
    ASSERT_EQ(getUiState(), UiState::MainMenu);
    ASSERT_TRUE(std::filesystem::exists(profile.folder + "player.dat"));
    ASSERT_TRUE(std::filesystem::exists(profile.folder + "controls.dat"));
  }

  // Start on the main menu of a fresh prisoner: the fade, then the story.
  void startTheStory() {
    ASSERT_EQ(focusedMenuWidget(), &startButton);
    pressReturn();
    skipFade(FlowPhase::StartFade);
    ASSERT_EQ(getUiState(), UiState::Story);
  }

  // Skips the week's title and the background fades on the PAD, those a slow frame has not ended already.
  void skipTheTitle(const std::string& title) {
    ASSERT_EQ(getUiState(), UiState::PadHome);
    ASSERT_EQ(titleText, title);
    if (getFlowPhase() != FlowPhase::Idle) pressEscape();
    ASSERT_EQ(getFlowPhase(), FlowPhase::Idle);
  }

  // On PadHome with Emails focused: every mail opened and closed, then back on PadHome.
  void readAllMail() {
    ASSERT_EQ(focusedMenuWidget(), &emailsEntry);
    pressReturn();
    ASSERT_EQ(getUiState(), UiState::PadInbox);
    for (int row = 0; row < static_cast<int>(profile.inbox.size()); ++row) {
      pressTimes(SDLK_DOWN, row);
      pressReturn();
      ASSERT_EQ(getUiState(), UiState::PadMessage) << row;
      pressEscape();
      ASSERT_EQ(getUiState(), UiState::PadInbox) << row;
    }
    EXPECT_EQ(profile.unreadCount(), 0);
    pressEscape();
    ASSERT_EQ(getUiState(), UiState::PadHome);
  }

  // From the main menu of a fresh prisoner to the second week's PAD: the story skipped, the first week's mail
  // read, Next Week.
  void walkToTheFirstMissionTurn() {
    ASSERT_NO_FATAL_FAILURE(startTheStory());
    pressEscape();
    ASSERT_NO_FATAL_FAILURE(skipTheTitle("Your cell, week 1"));
    ASSERT_FALSE(profile.isMissionTurn());
    ASSERT_NO_FATAL_FAILURE(passTheWeek("One week later, week 2"));
    ASSERT_TRUE(profile.isMissionTurn());
    ASSERT_EQ(profile.selectedOffer, 0);
  }

  // From the PAD of a turn without a battle: its mail read, Next Week, the next turn's mail read.
  void passTheWeek(const std::string& nextTitle) {
    ASSERT_NO_FATAL_FAILURE(readAllMail());
    press(SDLK_UP);
    ASSERT_EQ(focusedMenuWidget(), &nextWeekButton);
    pressReturn();
    skipFade(FlowPhase::NextWeekFade);
    ASSERT_NO_FATAL_FAILURE(skipTheTitle(nextTitle));
    ASSERT_NO_FATAL_FAILURE(readAllMail());
  }

  // On the mission turn's PAD: the offer's mission screen looked at.
  void lookAtTheMission() {
    press(SDLK_DOWN);
    ASSERT_EQ(focusedMenuWidget(), &missionEntry);
    pressReturn();
    ASSERT_EQ(getUiState(), UiState::PadMission);
  }

  void walkToTheMissionScreen() {
    ASSERT_NO_FATAL_FAILURE(walkToTheFirstMissionTurn());
    ASSERT_NO_FATAL_FAILURE(lookAtTheMission());
  }

  // From the mission turn's PAD into the flight: the mission looked at, ship 1 chosen, Fly Mission.
  void walkIntoTheBattle() {
    ASSERT_NO_FATAL_FAILURE(lookAtTheMission());
    pressEscape();
    pressTimes(SDLK_DOWN, 2);
    ASSERT_EQ(focusedMenuWidget(), &shipEntry);
    pressReturn();
    ASSERT_EQ(getUiState(), UiState::PadShip);
    pressReturn();
    ASSERT_EQ(profile.chosenShipClass, 1);
    pressEscape();
    ASSERT_EQ(getUiState(), UiState::PadHome);
    ASSERT_NO_FATAL_FAILURE(launchTheMission());
  }

  // Fly Mission from the PAD's home page, its launch fade skipped.
  void launchTheMission() {
    press(SDLK_UP);
    ASSERT_EQ(focusedMenuWidget(), &flyMissionButton);
    pressReturn();
    skipFade(FlowPhase::LaunchFade);
    ASSERT_EQ(getUiState(), UiState::InFlight);
    ASSERT_EQ(battle.outcome, BattleOutcome::InProgress);
  }

  // Frames until the battle has run for the seconds of game time (bounded, should the clock stall).
  void fly(float seconds) {
    for (int frame = 0; frame < 10000 && world.time() < seconds; ++frame) turn();
    ASSERT_GE(world.time(), seconds);
    ASSERT_EQ(battle.outcome, BattleOutcome::InProgress);
    ASSERT_EQ(battle.state, BattleState::Fighting);
    ASSERT_FALSE(world.isPaused());
    ASSERT_TRUE(battle.playerShip.object());
  }

 protected:
  // No object, handle or pooled bullet of a flight is left.
  void expectNoFlightLeft() const {
    EXPECT_FALSE(world.isActive());
    EXPECT_EQ(world.registryHead(), nullptr);
    EXPECT_EQ(handlePool().liveCount(), handlesBefore_);
    for (BlockPool* pool : {&boltPool(), &shellPool(), &sparkPool(), &homingPool()}) EXPECT_EQ(pool->liveCount(), 0);
    EXPECT_FALSE(battle.resourcesHeld);
  }

  void shutDownTheGame() {
    shutDown();
    shutDownDone_ = true;
  }

  int handlesBefore_ = 0;
  bool shutDownDone_ = false;
  MainLoop loop_;
  testing::ScratchDirectory folder_;
  std::filesystem::path previousDirectory_;
};

TEST_F(GameWalk, AFreshPrisonerFliesHisFirstMissionAndQuitsToTheMainMenu) {
  ASSERT_NO_FATAL_FAILURE(createPrisoner());
  ASSERT_NO_FATAL_FAILURE(walkToTheFirstMissionTurn());
  ASSERT_NO_FATAL_FAILURE(walkIntoTheBattle());
  ASSERT_NO_FATAL_FAILURE(fly(kFlightSeconds));

  pressEscape();
  ASSERT_EQ(getUiState(), UiState::PauseMenu);
  EXPECT_TRUE(world.isPaused());
  pressTimes(SDLK_DOWN, 3);
  ASSERT_EQ(focusedMenuWidget(), &quitButton);
  pressReturn();
  skipFade(FlowPhase::QuitFade);
  EXPECT_EQ(getUiState(), UiState::MainMenu);
  EXPECT_EQ(focusedMenuWidget(), &continueButton);
  EXPECT_FALSE(battle.playerShip.object());

  shutDownTheGame();
  expectNoFlightLeft();
}

// A finished battle: its screen, its way back to the PAD, and the profile as saved.
struct BattleEnd {
  const char* name;
  BattleOutcome outcome;
  UiState screen;
};

void PrintTo(const BattleEnd& end, std::ostream* os) { *os << end.name; }

class GameWalkToTheEnd : public GameWalk, public ::testing::WithParamInterface<BattleEnd> {};

TEST_P(GameWalkToTheEnd, TheResultScreenLeadsBackToTheNextWeekSaved) {
  ASSERT_NO_FATAL_FAILURE(createPrisoner());
  ASSERT_NO_FATAL_FAILURE(walkToTheFirstMissionTurn());
  ASSERT_NO_FATAL_FAILURE(walkIntoTheBattle());
  ASSERT_NO_FATAL_FAILURE(fly(kFlightSeconds));
  const int turnFlown = profile.turn;

  battle.outcome = GetParam().outcome;
  turn();
  ASSERT_EQ(getUiState(), GetParam().screen);
  EXPECT_EQ(profile.turn, turnFlown + 1);
  Profile saved;
  ASSERT_TRUE(saved.load(profile.folder));
  EXPECT_EQ(saved.turn, turnFlown + 1);
  EXPECT_EQ(saved.debt, profile.debt);
  EXPECT_EQ(saved.ownRecord.battles, 1u);

  for (int skips = 0; skips < 4 && getFlowPhase() != FlowPhase::Idle; ++skips) pressEscape();
  ASSERT_EQ(getFlowPhase(), FlowPhase::Idle) << "the result screen's own phases are skipped";
  ASSERT_EQ(getUiState(), GetParam().screen);
  pressReturn();
  skipFade(FlowPhase::ResultsFade);
  ASSERT_NO_FATAL_FAILURE(skipTheTitle("Your cell, week 2"));
  expectNoFlightLeft();
  shutDownTheGame();
  expectNoFlightLeft();
}

INSTANTIATE_TEST_SUITE_P(Outcomes, GameWalkToTheEnd,
                         ::testing::Values(BattleEnd{"Won", BattleOutcome::Won, UiState::MissionComplete},
                                           BattleEnd{"Lost", BattleOutcome::Lost, UiState::MissionFailed}),
                         [](const ::testing::TestParamInfo<BattleEnd>& info) { return info.param.name; });

// In a process of its own, where every static starts anew: the folder's profile loaded as the next start loads
// it, and written back as player.dat would be, or "refused".
TEST(GameWalkReloadChild, LoadsTheSavedProfile) {
  const char* folder = std::getenv(kReloadFolderVariable);
  const char* result = std::getenv(kReloadResultVariable);
  if (!folder || !result) GTEST_SKIP() << "run by the game walk";
  addSearchRoot(KARVOSSA_GAME_DIR "/Data");
  const bool loaded = profile.load(folder);
  const std::vector<std::uint8_t> bytes = encodePlayerFile(profile);
  std::ofstream(result, std::ios::binary) << (loaded ? std::string(bytes.begin(), bytes.end()) : "refused");
}

class GameWalkThroughTheCampaign : public GameWalk {
 protected:
  // The player.dat on disk loads in a fresh process and gives back the same bytes.
  void expectTheSaveLoadsInAFreshProcess(const char* step) {
    SCOPED_TRACE(step);
    const std::string saved = testing::readBytes(profile.folder + "player.dat");
    setenv(kReloadFolderVariable, std::filesystem::absolute(profile.folder).c_str(), 1);
    EXPECT_TRUE(testing::runChildTest("GameWalkReloadChild.*", kReloadResultVariable) == saved)
        << "the saved profile of turn " << profile.turn << " does not load back as saved";
    unsetenv(kReloadFolderVariable);
  }

  // Every enemy destroyed, the battle won, its results screen closed: back on the PAD of the next turn.
  void winTheBattle(const std::string& nextTitle) {
    const std::vector<Ship*> enemies = battle.enemyTeam.members();
    for (Ship* enemy : enemies) {
      DamageInfo lethal;
      lethal.amount = 1e9f;
      enemy->takeDamage(lethal);
    }
    ASSERT_TRUE(battle.enemyTeam.members().empty());
    battle.outcome = BattleOutcome::Won;
    turn();
    ASSERT_EQ(getUiState(), UiState::MissionComplete);
    for (int skips = 0; skips < 4 && getFlowPhase() != FlowPhase::Idle; ++skips) pressEscape();
    pressReturn();
    skipFade(FlowPhase::ResultsFade);
    ASSERT_NO_FATAL_FAILURE(skipTheTitle(nextTitle));
  }
};

TEST_F(GameWalkThroughTheCampaign, TwoBattlesWonLeadToTheLastBattleWithTheAdvancedFighter) {
  ASSERT_NO_FATAL_FAILURE(createPrisoner());
  expectTheSaveLoadsInAFreshProcess("created");
  ASSERT_NO_FATAL_FAILURE(walkToTheFirstMissionTurn());
  expectTheSaveLoadsInAFreshProcess("the first battle offered");
  ASSERT_NO_FATAL_FAILURE(walkIntoTheBattle());
  ASSERT_NO_FATAL_FAILURE(fly(kFlightSeconds));
  ASSERT_NO_FATAL_FAILURE(winTheBattle("Your cell, week 2"));
  EXPECT_EQ(profile.completedBattles, (std::set<std::int32_t>{0}));
  EXPECT_EQ(profile.debt, Profile::kStartingDebt - 5200);
  expectTheSaveLoadsInAFreshProcess("the first battle won");

  ASSERT_NO_FATAL_FAILURE(passTheWeek("One week later, week 3"));
  ASSERT_EQ(profile.selectedOffer, 1);
  EXPECT_EQ(profile.offers[1].asteroidAmount, 100);
  expectTheSaveLoadsInAFreshProcess("the second battle offered");
  ASSERT_NO_FATAL_FAILURE(launchTheMission());  // the ship chosen for the first battle is kept
  ASSERT_NO_FATAL_FAILURE(fly(kFlightSeconds));
  ASSERT_NO_FATAL_FAILURE(winTheBattle("Your cell, week 3"));
  EXPECT_EQ(profile.completedBattles, (std::set<std::int32_t>{0, 1}));
  EXPECT_EQ(profile.debt, Profile::kStartingDebt - 30200);
  expectTheSaveLoadsInAFreshProcess("the second battle won");

  ASSERT_NO_FATAL_FAILURE(passTheWeek("One week later, week 4"));
  ASSERT_EQ(profile.selectedOffer, 2);
  EXPECT_EQ(profile.offers[2].kind, BattleKind::Final);
  EXPECT_EQ(profile.chosenShipClass, kAdvancedFighterClass);
  expectTheSaveLoadsInAFreshProcess("the last battle offered");
  press(SDLK_DOWN);
  ASSERT_EQ(focusedMenuWidget(), &missionEntry);
  pressReturn();
  ASSERT_EQ(getUiState(), UiState::PadMission);

  shutDownTheGame();
  expectNoFlightLeft();
}

// A battle that decides itself: the player's ship kept whole, the carrier gone home, every enemy downed as the
// flight deals damage, and nothing set by hand from then on. The flight runs frames of eight steps on a clock of
// its own, so the minute it takes passes quickly.
TEST_F(GameWalkThroughTheCampaign, AWonBattleEndsWithTheCarriersReturnTheRecallTheResultsAndTheSave) {
  ASSERT_NO_FATAL_FAILURE(createPrisoner());
  ASSERT_NO_FATAL_FAILURE(walkToTheFirstMissionTurn());
  ASSERT_NO_FATAL_FAILURE(walkIntoTheBattle());
  const int turnFlown = profile.turn;
  Ship* player = battle.playerShip.objectAs<Ship>();
  ASSERT_NE(player, nullptr);
  player->flags |= Invulnerable;
  double clock = secondsSinceStart();
  world.setClock([&clock] { return clock; });
  const auto frame = [&] {
    clock += World::kMaxStepsPerFrame * World::kStepLength;
    turn();
  };
  const auto flyUntil = [&](const std::function<bool()>& done) {
    for (int frames = 0; frames < 1000 && !done(); ++frames) frame();
    return done();
  };

  ASSERT_TRUE(flyUntil([] { return !battle.carrier.object(); })) << "the carrier warps out after the launch";
  ASSERT_EQ(battle.state, BattleState::Fighting);
  const auto downEveryEnemy = [] {
    for (Ship* enemy : std::vector<Ship*>(battle.enemyTeam.members())) {
      DamageInfo lethal;
      lethal.amount = 1e9f;
      lethal.kind = DamageKind::Projectile;
      enemy->takeDamage(lethal);
    }
    return battle.state != BattleState::Fighting;
  };
  // The reinforcements come as the first enemies go, and are downed in their turn.
  for (int frames = 0; frames < 1000 && !downEveryEnemy(); ++frames) frame();
  ASSERT_EQ(battle.state, BattleState::CarrierInbound);
  EXPECT_EQ(battle.outcome, BattleOutcome::InProgress);
  EXPECT_TRUE(hud.state.missionComplete);
  EXPECT_FALSE(battle.playerController->weaponsEnabled);

  ASSERT_TRUE(flyUntil([] { return battle.carrier.object() != nullptr; })) << "the carrier warps back";
  EXPECT_EQ(battle.carrier.objectAs<Ship>()->team(), &battle.friendlyTeam);
  EXPECT_EQ(Hud::wingmenCount(), static_cast<int>(battle.friendlyTeam.members().size()) - 2);

  ASSERT_TRUE(flyUntil([] { return battle.state != BattleState::CarrierInbound; }));
  ASSERT_EQ(battle.state, BattleState::ReturnToCarrier);
  frame();
  EXPECT_TRUE(hud.state.returnShown) << "the recall is on the screen";
  for (size_t i = 0; i < battle.friendlyPilots.size(); ++i) {
    EXPECT_EQ(battle.friendlyPilots[i]->manoeuvre(), CombatPilot::Manoeuvre::ReturnToCarrier) << i;
  }

  ASSERT_TRUE(flyUntil([] { return getUiState() != UiState::InFlight; }));
  EXPECT_EQ(battle.outcome, BattleOutcome::Won);
  ASSERT_EQ(getUiState(), UiState::MissionComplete);
  EXPECT_EQ(profile.turn, turnFlown + 1);
  EXPECT_EQ(profile.completedBattles, (std::set<std::int32_t>{0}));
  Profile saved;
  ASSERT_TRUE(saved.load(profile.folder));
  EXPECT_EQ(saved.turn, turnFlown + 1);
  EXPECT_EQ(saved.completedBattles, (std::set<std::int32_t>{0}));
  EXPECT_EQ(saved.debt, Profile::kStartingDebt - 5200);
  EXPECT_EQ(saved.ownRecord.battles, 1u);

  world.setClock(secondsSinceStart);
  for (int skips = 0; skips < 4 && getFlowPhase() != FlowPhase::Idle; ++skips) pressEscape();
  pressReturn();
  skipFade(FlowPhase::ResultsFade);
  ASSERT_NO_FATAL_FAILURE(skipTheTitle("Your cell, week 2"));
  shutDownTheGame();
  expectNoFlightLeft();
}

// The game closed on a screen holding pictures: the menus' step of the shutdown frees every texture they hold.
struct ClosingPoint {
  const char* name;
  void (GameWalk::*walkFromTheMainMenu)();
};

void PrintTo(const ClosingPoint& point, std::ostream* os) { *os << point.name; }

class GameWalkClosed : public GameWalk, public ::testing::WithParamInterface<ClosingPoint> {};

TEST_P(GameWalkClosed, TheMenusLetGoOfTheirTexturesBeforeTheWindowCloses) {
  ASSERT_NO_FATAL_FAILURE(createPrisoner());
  turn();
  const int withoutMenuPictures = liveTextureNames();
  ASSERT_NO_FATAL_FAILURE((this->*GetParam().walkFromTheMainMenu)());
  ASSERT_GT(liveTextureNames(), withoutMenuPictures);
  subsystems().releaseMenus();
  EXPECT_EQ(liveTextureNames(), withoutMenuPictures);
}

INSTANTIATE_TEST_SUITE_P(Screens, GameWalkClosed,
                         ::testing::Values(ClosingPoint{"DuringTheStory", &GameWalk::startTheStory},
                                           ClosingPoint{"OnTheMissionScreen", &GameWalk::walkToTheMissionScreen}),
                         [](const ::testing::TestParamInfo<ClosingPoint>& info) { return info.param.name; });

}  // namespace
}  // namespace karvossa
