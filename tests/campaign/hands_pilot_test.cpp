// The fight report's people at the controls fly frames of two and three steps as the game's frames fly its
// player on the same hands.
#include "tests/campaign/hands_pilot.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <vector>

#include "app/live_ship_services.h"
#include "campaign/battle.h"
#include "core/resource_locator.h"
#include "core/settings.h"
#include "render/gl_caps.h"
#include "tests/campaign/battle_flow_fixture.h"
#include "tests/campaign/stage_battle.h"
#include "tests/world/test_ships.h"
#include "world/world.h"

namespace karvossa {
namespace {

class GunSmith : public ShipServices {
 public:
  MountedWeapon* createWeapon(Ship& ship, const WeaponMount&) override {
    return new test::FiringStepsGun(ship.world());
  }
};

// Holds the ship above the player's controller until the seat takes its place, as the launch autopilot does.
class Holder : public Controller {
 public:
  void update(float) override {}
};

enum class Person { Idle, Newcomer, Briefed };

// What the player's ship did in every step, and the hands of every frame.
struct SeatedFlight {
  std::vector<Vector3> positions, noses;
  std::vector<int> firingSteps;
  std::vector<test::Hands> hands;
};

class HandsPilotTest : public test::BattleFlowTest {
 protected:
  void SetUp() override {
    BattleFlowTest::SetUp();
    resourceLocator.clear();
    addSearchRoot(KARVOSSA_GAME_DIR "/Data");
    settings.setDefaults();
    windowSize = {800, 600};
    now_ = 0;
    world.setClock([this] { return now_; });
    armed_.type.flags = ShipFighter;
    armed_.type.weaponMounts.assign(1, {});
  }
  void TearDown() override {
    world.setStepListener({});
    BattleFlowTest::TearDown();
    world.setClock({});
    windowSize = savedWindow_;
    settings = savedSettings_;
    resourceLocator.clear();
  }

  // Six seconds of the person in the seat in frames of `steps` steps, or, with `hands`, of the battle's player
  // controller on the game's path, his controls polled by the World from devices held as the hands say.
  SeatedFlight fly(Person person, int steps, const std::vector<test::Hands>* hands) {
    GunSmith smith;
    setShipServices(&smith);
    Ship* player = spawn(armed_.type, battle.friendlyTeam);
    setShipServices(&liveShipServices());
    const auto& gun = static_cast<const test::FiringStepsGun&>(*player->weapons().front());
    battle.playerShip.reset(player);
    spawnEnemy()->placeAt({40, 10, -120});
    spawnEnemy()->placeAt({-30, 0, -650});
    world.camera.attach(player, {}, Matrix3(1.0f));

    testing::RecordedInputDevices devices;
    Controls controls;
    controls.setInputDevices(devices);
    controls.loadDefaults();
    battle.playerController = std::make_unique<PlayerController>(controls);
    player->attachController(battle.playerController.get());
    test::HandsPilot idle;
    test::NewcomerPilot newcomer(person == Person::Briefed);
    test::HandsPilot& seated = person == Person::Idle ? idle : newcomer;
    test::PlayerSeat seat(seated);
    Holder holder;
    if (hands) {
      world.setInputBindings(&controls);
    } else {
      player->attachController(&holder);
      EXPECT_TRUE(seat.take(*player));
      player->detachController(&holder);
    }

    SeatedFlight flight;
    world.setStepListener([&](float) {
      flight.positions.push_back(player->position());
      flight.noses.push_back(player->forward());
      flight.firingSteps.push_back(gun.shots);
    });
    for (size_t frame = 0; frame < static_cast<size_t>(6 * 30 / steps); ++frame) {
      if (hands) {
        test::holdDevices(hands->at(frame), devices);
      } else {
        seated.beforeFrame();
        flight.hands.push_back(seated.hands());
      }
      now_ = world.clockBase() + world.time() + (steps + 0.5) * World::kStepLength;
      world.advance();
    }
    world.setInputBindings(nullptr);
    // The next flight starts from a fresh battle, as this one did.
    TearDown();
    SetUp();
    return flight;
  }

  test::TestShipType armed_;
  Vector2i savedWindow_ = windowSize;
  Settings savedSettings_ = settings;
  double now_ = 0;
};

TEST_F(HandsPilotTest, PeopleAtTheControlsFlyFramesOfSeveralStepsAsTheGamesFramesDo) {
  struct Case {
    const char* who;
    Person person;
  };
  const Case cases[] = {{"idle", Person::Idle}, {"newcomer", Person::Newcomer}, {"briefed", Person::Briefed}};
  for (const Case& c : cases) {
    int firingSteps = 0;
    for (const int steps : {1, 2, 3}) {
      SCOPED_TRACE(::testing::Message() << c.who << " in frames of " << steps << " steps");
      const SeatedFlight seated = fly(c.person, steps, nullptr);
      const SeatedFlight game = fly(c.person, steps, &seated.hands);
      ASSERT_EQ(seated.positions.size(), 180u);
      EXPECT_EQ(seated.positions, game.positions);
      EXPECT_EQ(seated.noses, game.noses);
      EXPECT_EQ(seated.firingSteps, game.firingSteps);
      EXPECT_GT(length(seated.positions.back()), 60) << "at full throttle";
      if (c.person == Person::Idle) {
        EXPECT_EQ(seated.firingSteps.back(), 0);
        continue;
      }
      // He turns onto the nearer enemy, up and to the right, and fires at it in every step of his frames.
      EXPECT_GT(dot(seated.noses.back(), Vector3(40, 10, -120).normalized()), 0.95f);
      if (steps == 1) firingSteps = seated.firingSteps.back();
      EXPECT_GT(firingSteps, 30);
      EXPECT_NEAR(seated.firingSteps.back(), firingSteps, 0.15 * firingSteps);
      const bool pressed =
          std::any_of(seated.hands.begin(), seated.hands.end(), [](const test::Hands& hands) { return hands.special; });
      EXPECT_EQ(pressed, c.person == Person::Briefed) << "Special";
    }
  }
}

}  // namespace
}  // namespace karvossa
