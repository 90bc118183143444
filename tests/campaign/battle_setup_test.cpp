// The set-up and start of a battle in the program's World, with the data set's ship types (models and shapes
// only, headless): both sides spawned from the offer, the enemies spread apart, the carrier launching the
// squads from its bays, the briefing lines, resources held and given back symmetrically, and nothing left
// behind by clear.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <deque>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "base/random.h"
#include "campaign/battle.h"
#include "campaign/carrier_bays.h"
#include "campaign/hud.h"
#include "campaign/profile.h"
#include "core/resource_locator.h"
#include "render/model.h"
#include "world/ai_pilot.h"
#include "world/asteroid_field.h"
#include "world/chase_pilot.h"
#include "world/combat_pilot.h"
#include "world/patrol_pilot.h"
#include "world/player_controller.h"
#include "world/scripted_pilot.h"
#include "world/ship.h"
#include "world/ship_data_file.h"
#include "world/ship_services.h"
#include "world/ship_type.h"
#include "world/waypoint_pilot.h"
#include "world/world.h"

namespace karvossa {
namespace {

// The carrier, the Earth fighters, and enemies of each pilot kind: a cruiser (chased), a patrolling capital
// ship and a fighter.
constexpr int kLoadedClasses[] = {0, 1, 2, 3, 4, 5, 15, 6, 8, 12};
// These three ids also have to be in kLoadedClasses, because a ship can only be spawned here once
// its model and shape were built by the suite's set-up.
constexpr int kCruiser = 6, kPatrolShip = 8, kEnemyFighter = 12;

// What the ships ask of the battle, answered from the battle as the program does.
class BattleServices : public ShipServices {
 public:
  // The battle's ships reach these answers through one global pointer, so an instance has to exist
  // from before the first spawn until after the last ship is gone. The destructor sets the pointer
  // back to null.
  BattleServices() { setShipServices(this); }
  ~BattleServices() override { setShipServices(nullptr); }
  bool isPlayerShip(const Ship& ship) const override { return battle.playerShip.object() == &ship; }
  Ship* playerShip() const override { return battle.playerShip.objectAs<Ship>(); }
  bool isEnemyTeam(const Team* team) const override { return team == &battle.enemyTeam; }
  RigidBody* carrier() const override { return battle.carrier.objectAs<RigidBody>(); }
  void setCarrier(Ship* ship) override { battle.carrier.reset(ship); }
  // A launch is reported by pilot rather than by ship, so the controller at the head of the ship's
  // chain is passed on.
  void onLaunchPathDone(Ship& ship) override { battle.onLaunchPathDone(ship.controller()); }
};

// Sets only what nearly every test needs: kind, asteroid field and reinforcements keep
// BattleOffer's defaults until a test changes them. Difficulty 2 is what gives the difficulty
// scale of 0.5 expected further down.
BattleOffer offerWith(std::vector<int32_t> squads, std::vector<int32_t> enemies, uint32_t plainSeed = 1234) {
  BattleOffer offer;
  offer.seed = plainSeed ^ kRandomSeedConstant;
  offer.squads = std::move(squads);
  offer.enemyClasses = std::move(enemies);
  offer.difficulty = 2;
  return offer;
}

// A squad's places in its bay, in the bay's frame: slots 0 to 4 are the row deeper inside.
constexpr Vector3 kSlotOffsets[] = {
    {1.2f, 0.6f, 5.6f}, {-1.2f, 0.6f, 5.6f}, {1.2f, -0.6f, 5.6f}, {-1.2f, -0.6f, 5.6f}, {0, 0, 5.6f},
    {1.2f, 0.6f, 2.8f}, {-1.2f, 0.6f, 2.8f}, {1.2f, -0.6f, 2.8f}, {-1.2f, -0.6f, 2.8f}, {0, 0, 2.8f}};

// Both fields stay -1 when the ship sits in no slot, so a caller has to check bay before using
// either as an index.
struct BayPlace {
  int bay = -1;
  int slot = -1;
};

// The bay and slot of the carrier a ship sits in, or none.
BayPlace placeInBay(const Ship& carrier, const Ship& ship) {
  // Undoes the carrier's placement: the world offset is turned back into the carrier's axes, then
  // the centre of mass is added, because a ship's position is that of its centre of mass while the
  // bay table is measured from the model's origin.
  const Vector3 body = carrier.orientation().transformTransposed(ship.position() - carrier.position()) +
                       carrier.type().shape->centreOfMass();
  for (size_t bay = 0; bay < kCarrierLaunchBays.size(); ++bay) {
    // The bay's frame looks along its launch direction. Undoing that turn leaves an offset that
    // can be compared with the slot table, which is the same for each bay.
    const Matrix3 frame = Matrix3::fromForwardUp(kCarrierLaunchBays[bay].direction, {0, 1, 0});
    const Vector3 offset = frame.transformTransposed(body - kCarrierLaunchBays[bay].position);
    for (size_t slot = 0; slot < std::size(kSlotOffsets); ++slot) {
      // The nearest two slots of a bay are 1.2 apart, so a tolerance of 0.01 absorbs rounding and
      // still can't match two slots.
      if (length(offset - kSlotOffsets[slot]) < 0.01f) return {static_cast<int>(bay), static_cast<int>(slot)};
    }
  }
  return {};
}

// Keeps the order and length of the references. One whose ship is gone gives a null entry, so this
// is for use while the ships are known to live.
std::vector<Ship*> shipsOf(const std::vector<ObjectRef>& refs) {
  std::vector<Ship*> ships;
  for (const ObjectRef& ref : refs) ships.push_back(ref.objectAs<Ship>());
  return ships;
}

// The ships the carrier launches: the player's first, then the wingmen.
std::vector<Ship*> launchedShips() {
  std::vector<Ship*> ships;
  // The tests index this list by squad: ships 10 * n to 10 * n + 9 belong to squad n. That holds
  // because the player takes a place in the first squad, which adds only nine wingmen, while later
  // squads add ten.
  if (Ship* player = battle.playerShip.objectAs<Ship>()) ships.push_back(player);
  for (Ship* ship : shipsOf(battle.friendlyShips)) ships.push_back(ship);
  return ships;
}

// The first pilot behind the launch autopilot.
Controller* ownPilot(const Ship& ship) {
  // The launch autopilot is put in front of the ship's own pilot and links to it through next.
  // Once the autopilot is gone the head is the own pilot itself, so this works both during and
  // after the launch.
  Controller* head = ship.controller();
  return dynamic_cast<WaypointPilot*>(head) ? head->next : head;
}

// Walks the World's linked list of handles, so it counts whatever is registered there, the
// carrier's launch bay included, and not just ships.
int registeredObjects() {
  int count = 0;
  for (ObjectHandle* handle = world.registryHead(); handle; handle = handle->next) ++count;
  return count;
}

// Ship data is loaded once for the suite, while the World, HUD and chosen class are put back
// around each test, since all of them are globals. Time comes from now_ and not from a real clock,
// so flights run as fast as the steps can be computed.
class BattleSetupTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    resourceLocator.clear();
    // The search root has to be there before loadShipTypes looks for its files. For each class the
    // order matters too: the data names the model file, and the shape is built after the model is
    // loaded.
    addSearchRoot(KARVOSSA_GAME_DIR "/Data");
    loadShipTypes();
    for (int id : kLoadedClasses) {
      ShipType& type = *shipType(id);
      loadShipData(type);
      // A failed ASSERT returns from this function at once, so no shape is built for a class
      // without its model.
      ASSERT_TRUE(type.model && type.model->load(type.params.ModelFile)) << type.name;
      buildShipShape(type);
    }
  }
  static void TearDownTestSuite() {
    freeShipTypes();
    resourceLocator.clear();
  }

  void SetUp() override {
    // The lambda can read now_ without a capture because now_ is static. The clock is set before
    // the reset so that the World never starts from another test's time source.
    world.setClock([] { return now_; });
    world.reset();
    hud.reset();
    // The profile is global, so the chosen class is kept here and put back in TearDown. With -1 no
    // class is chosen, and tests that care about the player's ship set their own.
    savedClass_ = profile.chosenShipClass;
    profile.chosenShipClass = -1;
  }
  void TearDown() override {
    // Clear goes first, while the World still has the ships. It leaves wingmen and enemies behind,
    // and endFlight then removes those. Tests that start several battles repeat these three calls
    // after each one.
    battle.clear();
    battle.releaseResources();
    world.endFlight();
    world.setClock({});
    hud.reset();
    profile.chosenShipClass = savedClass_;
  }

  // The calling order of a battle entry.
  static void startBattle(const BattleOffer& offer, int briefingStage = -1) {
    // The offer is set up first because the resources to hold follow from it. The briefing stage
    // has to be in place before start, which queues its lines; the default of -1 queues none. The
    // World is reset just before the ships are spawned into it.
    battle.setupFromOffer(offer, true);
    battle.briefingStage = briefingStage;
    battle.acquireResources();
    world.reset();
    battle.start(world, false);
  }
  // What a battle set up from the offer laid out: its field, every ship's place, turn and class, and the World's
  // seed.
  struct Layout {
    bool field = false;
    Vector3 fieldCentre;
    std::vector<float> places;
    // Compares the floats exactly, with no tolerance: the same seed has to repeat the same
    // arithmetic, not just come close.
    bool operator==(const Layout&) const = default;
  };
  static Layout layoutOf(const BattleOffer& offer) {
    startBattle(offer);
    Layout layout;
    layout.field = world.asteroidField != nullptr;
    if (layout.field) layout.fieldCentre = world.asteroidField->centre();
    // Adds five numbers per ship: three for its position, one component of its orientation to show
    // a changed turn, and its class id.
    auto add = [&layout](const Ship* ship) {
      layout.places.insert(layout.places.end(), {ship->position().x, ship->position().y, ship->position().z,
                                                 ship->orientation().c1.x, static_cast<float>(ship->type().id)});
    };
    for (Ship* ship : shipsOf(battle.enemyShips)) add(ship);
    for (Ship* ship : launchedShips()) add(ship);
    add(battle.carrier.objectAs<Ship>());
    // With the random state included, a set-up that drew one number more or less is noticed even
    // if each ship ended up in the same place. It has to be read before the flight is ended below.
    layout.places.push_back(static_cast<float>(world.random().state()));
    battle.clear();
    battle.releaseResources();
    world.endFlight();
    return layout;
  }
  // Steps the World 30 times for each second asked for, so 30 seconds are 900 calls of advance.
  static void runSeconds(float seconds) {
    world.setPaused(false, now_);
    for (int i = 0; i < static_cast<int>(seconds * 30); ++i) {
      // Puts the clock one and a half steps ahead of the World's time, so that one whole step is
      // due at each call. The half step left over keeps rounding from making it none or two.
      now_ = world.clockBase() + world.time() + 1.5 * World::kStepLength;
      world.advance();
    }
  }

  // As a member it is constructed before SetUp and destroyed after TearDown, so the ships can
  // still ask their questions while the battle is being cleared.
  BattleServices services_;
  int32_t savedClass_ = 0;
  // Carries on from test to test. That does no harm, as each step works out the new time from the
  // World's own clock base.
  static inline double now_ = 0;
};

TEST_F(BattleSetupTest, EachOfferKindSetsUpItsBattle) {
  struct Case {
    const char* name;
    BattleKind kind;
    std::vector<int32_t> squads, enemies, reinforcements;
    float asteroidAmount;
    size_t wingmen;
  };
  const Case cases[] = {
      {"standard", BattleKind::Standard, {0, 3}, {kCruiser, kCruiser}, {}, 0, 19},
      {"asteroids", BattleKind::Asteroids, {0}, {kPatrolShip}, {}, 40, 9},
      {"final", BattleKind::Final, {0, 1, 2}, {kPatrolShip, kCruiser, kEnemyFighter}, {kCruiser}, 0, 29},
      {"alone", BattleKind::Standard, {}, {kEnemyFighter}, {}, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    BattleOffer offer = offerWith(c.squads, c.enemies);
    offer.kind = c.kind;
    offer.reinforcementClasses = c.reinforcements;
    offer.asteroidAmount = c.asteroidAmount;
    offer.fieldSize = 300;
    offer.reinforcementThreshold = 0.25f;
    startBattle(offer);

    EXPECT_EQ(battle.offer, offer);
    EXPECT_FLOAT_EQ(battle.difficultyScale, 0.5f);
    EXPECT_TRUE(battle.started);
    EXPECT_EQ(battle.outcome, BattleOutcome::InProgress);
    EXPECT_EQ(battle.state, BattleState::Fighting);
    // With no reinforcements in the offer they count as sent from the start, so there is nothing
    // left to wait for.
    EXPECT_EQ(battle.reinforcementsSent, c.reinforcements.empty());
    EXPECT_EQ(battle.enemyShips.size(), c.enemies.size());
    EXPECT_EQ(battle.enemyTeam.members().size(), c.enemies.size());
    // The reinforcement level is a share of the enemies' summed health at the start: with the
    // threshold of 0.25, a total of 400 would give 100. It is worked out for offers without
    // reinforcements too.
    float enemyHealth = 0;
    for (Ship* enemy : shipsOf(battle.enemyShips)) enemyHealth += enemy->health();
    EXPECT_FLOAT_EQ(battle.reinforcementHealth, 0.25f * enemyHealth);
    EXPECT_EQ(battle.friendlyShips.size(), c.wingmen);
    EXPECT_EQ(battle.friendlyPilots.size(), c.wingmen);
    // The one extra member is the player. The carrier is not counted among the team's members.
    EXPECT_EQ(battle.friendlyTeam.members().size(), c.wingmen + 1);
    // Ten autopilots per squad, the player's among them: two squads give 20 for 19 wingmen and the
    // player. Without squads the player is still launched, hence at least 1.
    EXPECT_EQ(battle.launchPilots.size(), std::max<size_t>(1, 10 * c.squads.size()));
    EXPECT_TRUE(battle.friendlyTeam.isHostile(&battle.enemyTeam));
    EXPECT_TRUE(battle.enemyTeam.isHostile(&battle.friendlyTeam));
    ASSERT_NE(battle.carrier.objectAs<Ship>(), nullptr);
    EXPECT_TRUE(battle.carrier.objectAs<Ship>()->flags & Invulnerable);

    if (c.asteroidAmount > 0) {
      ASSERT_NE(world.asteroidField, nullptr);
      EXPECT_EQ(world.asteroidField->radius(), 300);
      // The field's centre lies within half its size of the origin, so the place of the battle is
      // inside the field.
      EXPECT_LE(length(world.asteroidField->centre()), 150);
    } else {
      EXPECT_EQ(world.asteroidField, nullptr);
    }
    // TearDown runs once per test and not per case, so the battle is taken down here before the
    // next case starts its own.
    battle.clear();
    battle.releaseResources();
    world.endFlight();
  }
}

TEST_F(BattleSetupTest, BothSidesGetTheirShipsAndPilots) {
  profile.chosenShipClass = 15;
  startBattle(offerWith({0, 4}, {kPatrolShip, kCruiser, kEnemyFighter}));

  Ship* player = battle.playerShip.objectAs<Ship>();
  ASSERT_NE(player, nullptr);
  EXPECT_EQ(player->type().id, 15);
  EXPECT_EQ(player->team(), &battle.friendlyTeam);
  EXPECT_EQ(ownPilot(*player), battle.playerController.get());

  const std::set<int32_t> fighterClasses = {1, 2, 3, 4, 5};
  for (size_t i = 0; i < battle.friendlyShips.size(); ++i) {
    const Ship& wingman = *battle.friendlyShips[i].objectAs<Ship>();
    EXPECT_TRUE(fighterClasses.contains(wingman.type().id));
    EXPECT_EQ(wingman.team(), &battle.friendlyTeam);
    // friendlyPilots runs parallel to friendlyShips: the pilot at an index flies the ship at the
    // same index.
    EXPECT_EQ(ownPilot(wingman), battle.friendlyPilots[i].get());
    // The battle keeps the wingmen's pilots in its own smart pointers, so the ship must not count
    // as their owner, or they would be freed twice. The enemies' pilots below are the other way
    // round and belong to their ships.
    EXPECT_FALSE(ownPilot(wingman)->owned);
  }

  const std::vector<Ship*> enemies = shipsOf(battle.enemyShips);
  ASSERT_EQ(enemies.size(), 3u);
  // enemyShips keeps the order of the offer, so the indices follow the list given above: patrol
  // ship, cruiser, fighter.
  EXPECT_NE(dynamic_cast<PatrolPilot*>(enemies[0]->controller()), nullptr);
  EXPECT_NE(dynamic_cast<ChasePilot*>(enemies[1]->controller()), nullptr);
  auto* fighterPilot = dynamic_cast<CombatPilot*>(enemies[2]->controller());
  ASSERT_NE(fighterPilot, nullptr);
  EXPECT_EQ(fighterPilot->manoeuvre(), CombatPilot::Manoeuvre::Wait);
  for (Ship* enemy : enemies) {
    EXPECT_EQ(enemy->team(), &battle.enemyTeam);
    EXPECT_TRUE(enemy->controller()->owned);
  }
}

TEST_F(BattleSetupTest, AnUnchosenClassFliesTheShark) {
  // SetUp left the chosen class at -1, which makes the battle fall back to class 1.
  startBattle(offerWith({0}, {kCruiser}));
  EXPECT_EQ(battle.playerShipClass, 1);
  EXPECT_EQ(battle.playerShip.objectAs<Ship>()->type().id, 1);
}

TEST_F(BattleSetupTest, EnemiesArePlacedApartAndTheCarrierFarOut) {
  startBattle(offerWith({0}, {kCruiser, kEnemyFighter, kPatrolShip, kCruiser, kEnemyFighter, kEnemyFighter}));
  std::vector<Ship*> enemies = shipsOf(battle.enemyShips);
  // The battle's list is in the offer's order, so it is sorted here by size to find the ship that
  // was placed first, at the origin.
  std::stable_sort(enemies.begin(), enemies.end(), [](Ship* a, Ship* b) { return a->radius() > b->radius(); });
  EXPECT_EQ(enemies.front()->position(), Vector3()) << "the largest stays at the centre";
  float extent = 0;
  for (size_t i = 0; i < enemies.size(); ++i) {
    for (size_t j = 0; j < i; ++j) {
      // The distance between two centres exceeds the sum of their radii, so the bounding spheres
      // of no two enemies touch.
      EXPECT_GT(length(enemies[i]->position() - enemies[j]->position()), enemies[i]->radius() + enemies[j]->radius())
          << i << " and " << j;
    }
    // The largest ship is left out of the extent: it sits at the origin and does not push the
    // launch point outwards, which is why a lone enemy gives a plain 800.
    if (i > 0) extent = std::max(extent, length(enemies[i]->position()) + enemies[i]->radius());
  }
  // The clearance from the largest ship moves every other one out, and the farthest sets the launch distance.
  const Ship& carrier = *battle.carrier.objectAs<Ship>();
  EXPECT_NEAR(length(carrier.position()), 800 + extent, 0.01f);
  // towardBattle is a unit vector from the carrier to the origin, the opposite of the carrier's
  // normalized position, so the two add up to zero.
  EXPECT_NEAR(length(battle.towardBattle + carrier.position().normalized()), 0, 1e-5f);
  EXPECT_NEAR(dot(carrier.forward(), battle.towardBattle), 1, 1e-5f);
}

TEST_F(BattleSetupTest, TheLaunchPointFollowsTheSpacingOfTheEnemies) {
  struct Case {
    const char* name;
    std::vector<int32_t> enemies;
  };
  const Case cases[] = {{"one", {kCruiser}}, {"two", {kPatrolShip, kCruiser}}, {"none", {}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    startBattle(offerWith({0}, c.enemies));
    const Ship& carrier = *battle.carrier.objectAs<Ship>();
    const std::vector<Ship*> enemies = shipsOf(battle.enemyShips);
    if (enemies.empty()) {
      // With no enemies there is no direction to come from: the carrier stays at the origin and
      // the launch direction is a fixed one, straight down.
      EXPECT_EQ(carrier.position(), Vector3());
      EXPECT_EQ(battle.towardBattle, Vector3(0, -1, 0));
    } else if (enemies.size() == 1) {
      EXPECT_EQ(enemies[0]->position(), Vector3());
      EXPECT_NEAR(length(carrier.position()), 800, 0.01f);
    } else {
      // Which ship is larger is decided by radius and not by place in the offer, since the larger
      // one takes the origin wherever it was listed.
      const bool firstLarger = enemies[0]->radius() > enemies[1]->radius();
      const Ship& larger = *enemies[firstLarger ? 0 : 1];
      const Ship& smaller = *enemies[firstLarger ? 1 : 0];
      const float large = larger.radius(), small = smaller.radius();
      // One and a half times the large radius plus 10 is left free between the two hulls' spheres.
      // With radii of 20 and 10 the centres are 30 + 10 + 20 + 10 = 70 apart, and the carrier
      // starts at 800 + 70 + 10 = 880.
      const float apart = 1.5f * large + 10 + large + small;
      EXPECT_EQ(larger.position(), Vector3());
      EXPECT_NEAR(length(smaller.position()), apart, 0.001f);
      EXPECT_NEAR(length(carrier.position()), 800 + apart + small, 0.01f);
    }
    battle.clear();
    battle.releaseResources();
    world.endFlight();
  }
}

TEST_F(BattleSetupTest, ALargeFieldPutsTheLaunchPointOnItsEdge) {
  BattleOffer offer = offerWith({0}, {kCruiser});
  offer.asteroidAmount = 10;
  offer.fieldSize = 2000;
  startBattle(offer);
  const Vector3 centre = world.asteroidField->centre();
  const Vector3 launch = battle.carrier.objectAs<Ship>()->position();
  // Here the field decides the launch distance instead of the usual 800 from the battle: the
  // carrier stands 32 beyond the field's radius, measured from the field's centre.
  EXPECT_NEAR(length(launch - centre), 2000 + 32, 0.05f);
  // The cross product vanishes when both vectors lie on one line. It scales with the product of
  // their lengths, so float rounding is magnified and the tolerance has to be as wide as 1.
  EXPECT_NEAR(length(cross(launch, centre)), 0, 1) << "on the line from the field's centre to the battle";
}

TEST_F(BattleSetupTest, AFieldAroundTheCentreKeepsTheLaunchPointOutOfItsReach) {
  struct Case {
    const char* name;
    float fieldSize;
  };
  // Taken from the class's shape before any battle is started, since the expected distance below
  // depends on the carrier's size.
  const float carrierRadius = shipType(0)->shape->getRadius();
  for (const Case& c : {Case{"small", 100}, Case{"middle", 700}}) {
    SCOPED_TRACE(c.name);
    BattleOffer offer = offerWith({0}, {kCruiser}, 99);
    offer.asteroidAmount = 10;
    offer.fieldSize = c.fieldSize;
    startBattle(offer);
    const Vector3 centre = world.asteroidField->centre();
    const Vector3 launch = battle.carrier.objectAs<Ship>()->position();
    // The distance to the battle stays 800 for both sizes, so the room the field needs has to come
    // from the direction in which the launch point lies.
    EXPECT_NEAR(length(launch), 800, 0.01f);
    // For the field of 700 the launch point must be at least 764 plus the carrier's radius from
    // the centre, so the whole carrier stays clear of the rocks with 32 to spare on top of the
    // field's own margin of 32.
    EXPECT_GE(length(launch - centre), c.fieldSize + 32 + carrierRadius + 32 - 0.01f);
    battle.clear();
    battle.releaseResources();
    world.endFlight();
  }
}

TEST_F(BattleSetupTest, SquadsLeaveFromBaysOfTheirOwnInSlotsAndRows) {
  startBattle(offerWith({0, 2, 5, 7}, {kCruiser}));
  const Ship& carrier = *battle.carrier.objectAs<Ship>();
  const std::vector<Ship*> ships = launchedShips();
  ASSERT_EQ(ships.size(), 40u);
  ASSERT_EQ(battle.launchPilots.size(), 40u);

  std::set<std::vector<long>> bays;
  for (size_t squad = 0; squad < 4; ++squad) {
    // A squad sits in one bay: every ship is turned to the bay's frame, and they sit within the two rows.
    const Matrix3 bayFrame = ships[10 * squad]->orientation();
    Vector3 centre;
    // The mean of the ten positions. As the squad fills both rows, it lies midway between them on
    // the bay's axis.
    for (size_t k = 0; k < 10; ++k) centre += ships[10 * squad + k]->position() * 0.1f;
    for (size_t k = 0; k < 10; ++k) {
      const Ship& ship = *ships[10 * squad + k];
      EXPECT_EQ(ship.orientation(), bayFrame);
      // The rows are 2.8 apart, so a corner slot is off the mean by 1.2, 0.6 and 1.4, about 1.94
      // in all. A ship in another bay would raise this above 3.
      EXPECT_LT(length(ship.position() - centre), 3);
      EXPECT_FALSE(ship.isCollidable()) << "flown out of the bay first";
      EXPECT_NE(dynamic_cast<WaypointPilot*>(ship.controller()), nullptr);
    }
    // Bays lie at least 4 units apart.
    const Vector3 local = carrier.orientation().transformTransposed(centre - carrier.position());
    // Rounds the centre to cells of 2 units to get a key that can be compared. Points 4 apart
    // differ by at least 4 / sqrt(3), about 2.3, along one axis, which is more than a cell, so two
    // bays can't share a key.
    bays.insert({std::lround(local.x / 2), std::lround(local.y / 2), std::lround(local.z / 2)});
  }
  EXPECT_EQ(bays.size(), 4u) << "no two squads share a bay";
  // The launch end is the player's start plus 12 s, and starts fall between 2 and 3.5 s, which
  // gives 14 to 15.5.
  EXPECT_GT(hud.state.launchEnd, 14);
  EXPECT_LT(hud.state.launchEnd, 15.5f);
}

TEST_F(BattleSetupTest, OverManySeedsThePlayerTakesEverySlotAndEveryShipStartsInItsRowsWindow) {
  // Each ship leaves 2 to 3.5 s after the start, its squad within a second, 2 s later from the deeper row; the
  // HUD's launch end is the player's start + 12, without those 2 s. A ship is seen moving within two plans of the
  // autopilot after its start, as its first plans at the start ask for no speed yet.
  constexpr int kSeeds = 120;
  constexpr float kSeen = 2 * AIPilot::kPlanInterval + World::kStepLength;
  constexpr float kDeepRow = 2;
  std::set<int> playerSlots;
  std::set<int> squadBays[3];
  for (uint32_t seed = 1; seed <= kSeeds; ++seed) {
    SCOPED_TRACE(seed);
    startBattle(offerWith({0, 1, 2}, {kCruiser}, seed));
    const Ship& carrier = *battle.carrier.objectAs<Ship>();
    const std::vector<Ship*> ships = launchedShips();
    ASSERT_EQ(ships.size(), 30u);
    std::vector<BayPlace> places;
    std::set<int> bays;
    for (size_t squad = 0; squad < 3; ++squad) {
      std::set<int> slots;
      for (size_t k = 10 * squad; k < 10 * squad + 10; ++k) {
        places.push_back(placeInBay(carrier, *ships[k]));
        ASSERT_GE(places.back().bay, 0) << "ship " << k << " sits in a slot";
        EXPECT_EQ(places.back().bay, places[10 * squad].bay) << "ship " << k;
        slots.insert(places.back().slot);
      }
      // A set drops duplicates, so ten entries from ten ships mean that no two share a slot and
      // none is left empty.
      EXPECT_EQ(slots.size(), 10u) << "squad " << squad << " fills its bay's slots";
      bays.insert(places[10 * squad].bay);
      squadBays[squad].insert(places[10 * squad].bay);
    }
    EXPECT_EQ(bays.size(), 3u) << "no two squads share a bay";
    playerSlots.insert(places[0].slot);

    std::vector<Vector3> from;
    for (const Ship* ship : ships) from.push_back(ship->position());
    // -1 marks a ship that has not been seen moving. Real entries can't take that value, as no
    // ship starts before 2 s.
    std::vector<float> starts(ships.size(), -1);
    world.setPaused(false, now_);
    // Ends as soon as all ships have moved. The time limit is the latest start of the deeper row
    // plus the delay in seeing it, so a ship that never starts fails the checks below instead of
    // hanging the test.
    while (world.time() < 3.5f + kDeepRow + kSeen && std::count(starts.begin(), starts.end(), -1) > 0) {
      now_ = world.clockBase() + world.time() + 1.5 * World::kStepLength;
      world.advance();
      for (size_t k = 0; k < ships.size(); ++k) {
        const float deeper = places[k].slot <= 4 ? kDeepRow : 0;
        // Keeps the first step in which the ship has left its place, less the 2 s the deeper row
        // waits, so both rows can be held against one window. A ship in slot 3 seen moving at 4.5
        // s is recorded as 2.5.
        if (starts[k] < 0 && ships[k]->position() != from[k]) starts[k] = world.time() - deeper;
      }
    }
    for (size_t squad = 0; squad < 3; ++squad) {
      const auto first = starts.begin() + static_cast<long>(10 * squad);
      // Looks at the ten ships of one squad only, since the limit of one second between first and
      // last applies within a squad and not between squads.
      const auto [earliest, latest] = std::minmax_element(first, first + 10);
      EXPECT_GE(*earliest, 2) << "squad " << squad;
      EXPECT_LT(*latest, 3.5f + kSeen) << "squad " << squad;
      EXPECT_LT(*latest - *earliest, 1 + kSeen) << "squad " << squad;
    }
    // launchEnd - 12 gives back the player's start without the deeper row's wait, which is what
    // starts[0] holds. An end of 14.4 means a start of 2.4, seen at most kSeen later.
    EXPECT_GT(starts[0], hud.state.launchEnd - 12) << "the player, in slot " << places[0].slot;
    EXPECT_LT(starts[0], hud.state.launchEnd - 12 + kSeen) << "the player, in slot " << places[0].slot;
    battle.clear();
    battle.releaseResources();
    world.endFlight();
  }
  // The seeds are fixed, so the outcome repeats. If slots are equally likely, 120 battles miss a
  // given one with a chance of 0.9 to the power 120, about 3 in a million, so an empty slot or bay
  // here points to a biased draw.
  EXPECT_EQ(playerSlots.size(), 10u) << "the player's ship ends up in any slot";
  for (const std::set<int>& taken : squadBays) EXPECT_EQ(taken.size(), 10u) << "each squad in any bay";
}

TEST_F(BattleSetupTest, LaunchPathsClearTheCarrierAndHeadForTheBattle) {
  // Ten squads fill all ten bays, so the paths of each bay and slot are checked in one battle.
  startBattle(offerWith({0, 1, 2, 3, 4, 5, 6, 7, 8, 9}, {kCruiser}));
  const Ship& carrier = *battle.carrier.objectAs<Ship>();
  std::set<const Ship*> seen;
  for (const auto& pilot : battle.launchPilots) {
    ASSERT_NE(pilot->ship, nullptr);
    seen.insert(pilot->ship);
    const std::deque<Waypoint>& path = pilot->waypoints();
    ASSERT_GE(path.size(), 3u);
    EXPECT_EQ(path.back().kind, Waypoint::Wait);
    EXPECT_GE(path.back().delay, 5);
    EXPECT_LT(path.back().delay, 7);
    EXPECT_EQ(path[path.size() - 2].kind, Waypoint::Boost);
    const Vector3 end = path[path.size() - 2].position;
    // After the boost point the ship is sent 1000 units on along the direction to the battle, and
    // the wait belongs to that last waypoint.
    EXPECT_NEAR(length((path.back().position - end) - battle.towardBattle * 1000), 0, 0.01f);
    Vector3 from = pilot->ship->position();
    for (const Waypoint& waypoint : path) {
      // Follows the path as a chain of straight legs, beginning at the ship's place in the bay, so
      // the way out of the bay itself is tested against the hull as well.
      EXPECT_FALSE(carrier.segmentTest(Segment(from, waypoint.position)))
          << "a leg through the carrier's hull, at " << from.x << " " << from.y << " " << from.z;
      from = waypoint.position;
    }
  }
  EXPECT_EQ(seen.size(), 100u) << "every ship of the ten squads flown by its own autopilot";
}

TEST_F(BattleSetupTest, LaunchPathsFollowTheirTableForEachBayAndSlot) {
  // First leg, turn point (rear bays) and end point in the carrier's body frame, worked out from the per-slot
  // data: the side bays shift A along x and lengthen the leg, the rear bays shift B, the right-hand bays take the
  // mirror slot's data with x negated.
  struct Case {
    int bay, slot;
    float firstLeg;
    bool hasTurn;
    Vector3 turn, end;
  };
  const Case cases[] = {
      {0, 3, 20, false, {}, {-43, -12.5f, -29}},
      {2, 5, 29, false, {}, {-58, 6.5f, -29}},
      {8, 2, 26, false, {}, {53, -12.5f, -29}},
      {3, 4, 17, true, {-22.5f, 31, 31.5f}, {-18.5f, 40, -25.6f}},
      {4, 7, 17, true, {-23.5f, 13, 36}, {-19.5f, 22, -21.1f}},
      {5, 0, 19, true, {15.5f, 30, 28.5f}, {11.5f, 39, -28.6f}},
      {6, 9, 19, true, {29, 23, 35}, {25, 32, -22.1f}},
  };
  startBattle(offerWith({0, 1, 2, 3, 4, 5, 6, 7, 8, 9}, {kCruiser}));
  const Ship& carrier = *battle.carrier.objectAs<Ship>();
  const Vector3 centreOfMass = carrier.type().shape->centreOfMass();
  // Takes a point measured from the carrier's centre of mass. The turn and end points of the table
  // are given that way already, while the bay position has to have the centre of mass taken off
  // first.
  const auto toWorld = [&](Vector3 body) { return carrier.position() + carrier.orientation().transform(body); };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << "bay " << c.bay << ", slot " << c.slot);
    const CarrierLaunchBay& bay = kCarrierLaunchBays[static_cast<size_t>(c.bay)];
    const Matrix3 bayFrame = Matrix3::fromForwardUp(bay.direction, {0, 1, 0});
    const Vector3 start = toWorld(bay.position - centreOfMass + bayFrame.transform(kSlotOffsets[c.slot]));
    // Which squad gets which bay is drawn at random, so the pilot is found by where its ship sits.
    // With all ten bays full there is a ship in each slot of the table.
    const auto flown = std::find_if(battle.launchPilots.begin(), battle.launchPilots.end(),
                                    [&](const auto& pilot) { return length(pilot->ship->position() - start) < 1e-3f; });
    ASSERT_NE(flown, battle.launchPilots.end()) << "a ship sits in the slot";
    const std::deque<Waypoint>& path = (*flown)->waypoints();
    // A path is the first leg, the turn for the bays that have one, the boost point and the wait.
    ASSERT_EQ(path.size(), c.hasTurn ? 4u : 3u);
    const Vector3 out = carrier.orientation().transform(bay.direction);
    // The first leg runs straight out along the bay's direction from the ship's own slot: in bay
    // 2, slot 5, that is 29 units from its start.
    EXPECT_LT(length(path[0].position - (start + out * c.firstLeg)), 5e-3f) << "the first leg";
    EXPECT_EQ(path[0].kind, Waypoint::Plain);
    if (c.hasTurn) {
      EXPECT_LT(length(path[1].position - toWorld(c.turn)), 5e-3f) << "the turn";
      EXPECT_EQ(path[1].kind, Waypoint::Plain);
    }
    const Waypoint& end = path[path.size() - 2];
    EXPECT_LT(length(end.position - toWorld(c.end)), 5e-3f) << "the end, where the ship boosts";
    EXPECT_EQ(end.kind, Waypoint::Boost);
  }
}

TEST_F(BattleSetupTest, SquadsBeyondTheCarriersBaysStayBehind) {
  startBattle(offerWith({0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10}, {kCruiser}));
  // Ten bays hold 100 ships. The eleventh squad finds no bay and is not spawned, which leaves 99
  // wingmen besides the player rather than 109.
  EXPECT_EQ(battle.friendlyShips.size(), 99u);
  EXPECT_EQ(battle.launchPilots.size(), 100u);
}

TEST_F(BattleSetupTest, EveryShipFliesItsPathAndTheCarrierLeaves) {
  startBattle(offerWith({0, 6}, {kCruiser}));
  // References are kept instead of pointers because a ship lost during the flight would leave a
  // dangling pointer, while a reference turns null and can be tested.
  std::vector<ObjectRef> ships;
  for (Ship* ship : launchedShips()) ships.emplace_back(ship);
  // A copy, as the battle's own reference can be changed during the flight through setCarrier.
  const ObjectRef carrier = battle.carrier;
  runSeconds(30);
  EXPECT_EQ(battle.launchesDone, static_cast<int>(ships.size()));
  for (const ObjectRef& ref : ships) {
    const Ship* ship = ref.objectAs<Ship>();
    ASSERT_NE(ship, nullptr) << "no ship crashed on its way out";
    // The autopilot has taken itself out of the chain at the end of its path, and with it gone the
    // ship collides again. Full health shows that it touched nothing on the way.
    EXPECT_EQ(dynamic_cast<WaypointPilot*>(ship->controller()), nullptr);
    EXPECT_TRUE(ship->isCollidable());
    EXPECT_EQ(ship->health(), ship->maxHealth());
  }
  EXPECT_EQ(carrier.object(), nullptr) << "warped out";
}

TEST_F(BattleSetupTest, TheSameOfferGivesTheSameLayout) {
  const auto layout = [](uint32_t seed) {
    BattleOffer offer = offerWith({0, 1}, {kCruiser, kEnemyFighter, kPatrolShip}, seed);
    offer.asteroidAmount = 20;
    return layoutOf(offer);
  };
  const Layout first = layout(77);
  EXPECT_TRUE(first.field);
  EXPECT_EQ(layout(77), first);
  EXPECT_NE(layout(78), first);
}

TEST_F(BattleSetupTest, OnlyAPositiveAsteroidAmountMakesAFieldAndDrawsForIt) {
  // The field's draws come first, so with a field everything after them is laid out differently; without one
  // nothing is drawn for it, whether the amount is 0 or below.
  for (const uint32_t seed : {5u, 77u, 4099u}) {
    SCOPED_TRACE(seed);
    BattleOffer offer = offerWith({0, 1}, {kCruiser, kEnemyFighter, kPatrolShip}, seed);
    offer.fieldSize = 300;
    // Works on the one offer by reference and changes only the amount, so the seed and the sides
    // are the same in each layout compared.
    const auto layoutWith = [&offer](float amount) {
      offer.asteroidAmount = amount;
      return layoutOf(offer);
    };
    const Layout none = layoutWith(0);
    EXPECT_FALSE(none.field);
    // Equality covers the random state too, so a negative amount can't have drawn anything that an
    // amount of 0 did not.
    EXPECT_EQ(layoutWith(-3), none);
    const Layout field = layoutWith(10);
    EXPECT_TRUE(field.field);
    // Only the places are compared: the whole layouts would differ by the field alone and say
    // nothing about the draws that follow it.
    EXPECT_NE(field.places, none.places);
    EXPECT_TRUE(layoutWith(0.5f).field) << "a field of no rock per cell is still a field";
  }
}

TEST_F(BattleSetupTest, BriefingLinesByStage) {
  struct Case {
    int stage;
    const char* firstLine;
    float lastTime;
  };
  const Case cases[] = {
      {-1, nullptr, 0},
      {0, "This is Warden Korvane.\nQuit daydreaming and listen up.", 19.5f},
      {1, "This is Warden Korvane again.", 19.5f},
      {2, "Korvane here- pay attention my flying scumbags.", 25},
      {3, "Korvane here- pay attention my flying scumbags.", 25},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.stage);
    // Lines are added to the queue, so it is emptied before each case to keep the count at four.
    hud.reset();
    battle.queueBriefing(0, c.stage);
    if (!c.firstLine) {
      EXPECT_TRUE(hud.state.radioQueue.empty());
      continue;
    }
    ASSERT_EQ(hud.state.radioQueue.size(), 4u);
    EXPECT_EQ(hud.state.radioQueue[0].text, c.firstLine);
    // The first three lines start 5.5 s apart and last 5 s each, which leaves half a second
    // between them. The last follows in the same rhythm at 19.5 for stages 0 and 1, but only at 25
    // for stages 2 and 3.
    const float times[] = {3, 8.5f, 14, c.lastTime};
    for (size_t i = 0; i < 4; ++i) {
      EXPECT_FLOAT_EQ(hud.state.radioQueue[i].start, times[i]);
      EXPECT_FLOAT_EQ(hud.state.radioQueue[i].duration, 5);
    }
  }
  hud.reset();
  battle.queueBriefing(10, 0);
  EXPECT_EQ(hud.state.radioQueue[1].text,
            "Right now you're launching from the Varorove.  Soon the autopilot will end, and you'll be free to fly.");
  // The first argument shifts the whole briefing: 10 + 19.5 = 29.5 for the last line of stage 0.
  EXPECT_FLOAT_EQ(hud.state.radioQueue[3].start, 29.5f);
}

TEST_F(BattleSetupTest, TheBattleStartQueuesItsBriefing) {
  startBattle(offerWith({0}, {kCruiser}), 1);
  ASSERT_EQ(hud.state.radioQueue.size(), 4u);
  EXPECT_EQ(hud.state.radioQueue[0].text, "This is Warden Korvane again.");
}

TEST_F(BattleSetupTest, ResourcesAreHeldOncePerEntryAndGivenBackAlike) {
  struct Case {
    const char* name;
    bool flies;
    int32_t chosenClass;
    std::vector<int32_t> enemies, reinforcements;
    std::map<int, int> counts;
  };
  // One use is held for the player's class and one for each entry of the two enemy lists, so two
  // cruisers plus one as reinforcement make 3. When the player only watches, the chosen class is
  // not held.
  const Case cases[] = {
      {"campaign", true, 15, {kCruiser, kCruiser, kPatrolShip}, {kCruiser}, {{15, 1}, {kCruiser, 3}, {kPatrolShip, 1}}},
      {"unchosen", true, -1, {kEnemyFighter}, {}, {{1, 1}, {kEnemyFighter, 1}}},
      {"watching", false, 15, {kEnemyFighter}, {kEnemyFighter}, {{kEnemyFighter, 2}}},
  };
  auto counts = [] {
    std::map<int, int> used;
    // Classes with a count of zero are dropped, so an empty map means that everything was given
    // back. A count below zero would still show up.
    for (const auto& [id, use] : shipTypes) {
      if (use.useCount != 0) used[id] = use.useCount;
    }
    return used;
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    profile.chosenShipClass = c.chosenClass;
    BattleOffer offer = offerWith({}, c.enemies);
    offer.reinforcementClasses = c.reinforcements;
    battle.setupFromOffer(offer, c.flies);
    battle.acquireResources();
    EXPECT_TRUE(battle.resourcesHeld);
    EXPECT_EQ(counts(), c.counts);
    // The next battle is set up before this one's resources are given back.
    battle.setupAttract();
    // The offer has been replaced by now, so the uses to give back must come from what was held
    // and not from the current offer.
    battle.releaseResources();
    EXPECT_FALSE(battle.resourcesHeld);
    EXPECT_TRUE(counts().empty());
    // A second release must change nothing, or the counts would fall below zero.
    battle.releaseResources();
    EXPECT_TRUE(counts().empty());
  }
}

TEST_F(BattleSetupTest, TheAttractBattleHasNoSidesAndStaysIdle) {
  battle.setupAttract();
  EXPECT_EQ(battle.offer.kind, BattleKind::Attract);
  EXPECT_FALSE(battle.playerFlies);
  EXPECT_TRUE(battle.offer.squads.empty());
  battle.acquireResources();
  world.reset();
  battle.start(world, true);
  // Without a player the battle has no side that could win or lose, so its outcome and state are
  // set apart from those of a flown battle.
  EXPECT_EQ(battle.outcome, BattleOutcome::NoPlayer);
  EXPECT_EQ(battle.state, BattleState::Idle);
  EXPECT_TRUE(battle.playerShip.empty());
  EXPECT_EQ(battle.playerController, nullptr);
  EXPECT_TRUE(battle.friendlyShips.empty());
  EXPECT_TRUE(battle.enemyTeam.members().empty());
  EXPECT_TRUE(battle.launchPilots.empty());
  EXPECT_TRUE(hud.state.radioQueue.empty());
  // No enemies were spawned, so the sum of their health is 0, and so is any share of it.
  EXPECT_EQ(battle.reinforcementHealth, 0);
  EXPECT_TRUE(battle.started);
}

TEST_F(BattleSetupTest, ClearAndARestartLeaveNothingOfTheFlightBefore) {
  const BattleOffer offer = offerWith({0, 1}, {kCruiser, kEnemyFighter});
  startBattle(offer);
  // Copies of the references, since the battle's own are filled anew by the second start and could
  // not show what became of the first ships.
  const ObjectRef player = battle.playerShip, carrier = battle.carrier;
  // Taken after the first start alone, as the measure for the count after two starts.
  const int objects = registeredObjects();
  // Started again without a clear: the ships of the first start stay in the World but no longer in the battle.
  battle.start(world, false);
  EXPECT_EQ(player.object(), nullptr);
  EXPECT_EQ(carrier.object(), nullptr);
  // The lists are emptied by the new start: 19 wingmen, not the 38 of both.
  EXPECT_EQ(battle.friendlyShips.size(), 19u);

  battle.clear();
  EXPECT_FALSE(battle.started);
  EXPECT_TRUE(battle.playerShip.empty());
  EXPECT_TRUE(battle.carrier.empty());
  EXPECT_TRUE(battle.launchBay.empty());
  EXPECT_TRUE(battle.friendlyShips.empty());
  EXPECT_TRUE(battle.enemyShips.empty());
  EXPECT_TRUE(battle.friendlyPilots.empty());
  EXPECT_TRUE(battle.launchPilots.empty());
  EXPECT_EQ(battle.playerController, nullptr);
  EXPECT_EQ(battle.carrierPilot, nullptr);
  EXPECT_EQ(battle.outcome, BattleOutcome::InProgress) << "the outcome stays for the result screens";
  // The wingmen and enemies of both starts stay in the World, pilotless, until its flight ends; the player, the
  // carrier and its launch bay go.
  EXPECT_EQ(registeredObjects(), 2 * (objects - 3));
  world.endFlight();
  EXPECT_EQ(registeredObjects(), 0);
}

}  // namespace
}  // namespace karvossa
