/*
 * Arms a ship with one kind of fighter weapon at a time, works the pilot's triggers in fixed steps
 * and checks the shots, mines, missiles and sounds that result. The fixture first fills the shared
 * weapon sections with simple numbers, which single tests then override, and resets them at the
 * end. Launches are seen from outside, by comparing the objects in the flight from step to step,
 * while reload, heat and ammunition are read from the weapon's charge.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <set>

#include "tests/weapons/armed_ships.h"
#include "tests/world/test_sounds.h"
#include "weapons/bolt_bullet.h"
#include "weapons/disruptor_bullet.h"
#include "weapons/fighter_gun.h"
#include "weapons/fighter_mine.h"
#include "weapons/fighter_missile.h"
#include "weapons/fighter_overheat.h"
#include "weapons/fighter_persuader.h"
#include "weapons/guided_missile.h"
#include "weapons/paired_fighter_gun.h"
#include "weapons/persuader_bullet.h"
#include "world/race.h"
#include "world/ship_type.h"
#include "world/weapon_catalog.h"

namespace karvossa {
namespace {

using test::noseMount;
using test::objectsOf;
namespace s = sections;

constexpr float kArmedStep = 1.0f / 30;

WeaponMount fighterNoseMount(FighterWeapon weapon, float x = 0) {
  return noseMount(weaponNumber(WeaponType::Fighter), weaponLevel(weapon), x);
}

// Also takes the specs derived from GunSpec, such as the missile's. The bullet duration of 10 s is
// longer than the runs whose shots are counted at their end, so the earliest shots are still in
// flight then.
void setGun(GunSpec& spec, float interval) {
  spec.FireInterval = interval;
  spec.BulletSpeed = 50;
  spec.BulletDuration = 10;
  spec.BulletDamage = 5;
}

class FighterWeaponTest : public ::testing::Test {
 protected:
  FighterWeaponTest() {
    for (GunSpec* spec : {&s::Fighter, &s::FighterSawtooth, &s::FighterAdvAlpha, &s::FighterAdvBeta,
                          &s::FighterAdvGamma, &s::FighterRizoRar, &s::FighterDuzevadod, &s::FighterZurozaver}) {
      setGun(*spec, 0.5f);
    }
    setGun(s::FighterPersuader, 1);
    setGun(s::FighterDisruptor, 1);
    s::FighterDisruptor.BulletDamage = 50;
    setGun(s::FighterOverheat, 0.1f);
  }
  ~FighterWeaponTest() override { resetWeaponSpecs(); }

  // Changes the range's one ship type before building from it, so the mounts and id have to be
  // final by then. The id matters to the guns: with type 4 the same gun mounts become paired guns.
  // The flight holds the new ship; a test that builds several in turn deletes each itself.
  Ship& fighter(std::vector<WeaponMount> mounts, int32_t typeId = 0) {
    range.boxType.type.weaponMounts = std::move(mounts);
    range.boxType.type.id = typeId;
    auto* ship = new Ship(range.flight, range.boxType.type, {});
    ship->attachController(&pilot);
    ship->setTeam(&range.blue);
    return *ship;
  }

  // A wrong index or a weapon of another class throws here, so a test stops instead of reading the
  // wrong object.
  template <class T>
  static T& weapon(const Ship& ship, size_t index) {
    return dynamic_cast<T&>(*ship.weapons().at(index));
  }

  // Steps for that long and gives the step time at which each new object of the class appeared.
  template <class T>
  std::vector<float> launchTimes(float seconds) {
    std::vector<float> times;
    const std::vector<T*> before = objectsOf<T>(range.flight);
    // Starting from the objects already in flight leaves out shots of earlier runs. Objects are
    // told apart by address, so those counted should outlive the call: a new one at a freed
    // address would pass as seen.
    std::set<T*> seen(before.begin(), before.end());
    // Rounds instead of truncating, so that a float product just under a whole number, such as 1.2
    // * 30, does not lose a step.
    for (int step = 0; step < static_cast<int>(std::lround(seconds * 30)); ++step) {
      range.runSteps(1);
      for (T* object : objectsOf<T>(range.flight)) {
        // Objects that appear in the same step get the same time, taken after the step, so a
        // volley shows as equal entries.
        if (seen.insert(object).second) times.push_back(range.flight.time());
      }
    }
    return times;
  }

  test::ArmedShips services;
  test::TriggerPilot pilot;
  test::WeaponRange range;
};

TEST_F(FighterWeaponTest, FourEqualGunsFireVolleysStraightAheadWithOneSound) {
  Ship& ship = fighter({fighterNoseMount(FighterWeapon::Gun, -1), fighterNoseMount(FighterWeapon::Gun, 1),
                        fighterNoseMount(FighterWeapon::Gun, -0.5f), fighterNoseMount(FighterWeapon::Gun, 0.5f)});
  ASSERT_EQ(ship.weapons().size(), 4u);
  int leads = 0;
  for (size_t i = 0; i < 4; ++i) leads += weapon<FighterGun>(ship, i).isLead;
  EXPECT_EQ(leads, 1);
  pilot.primary = true;
  const std::vector<float> times = launchTimes<BoltBullet>(1.2f);
  // At an interval of 0.5 s, 1.2 s hold volleys at about 0, 0.5 and 1 s: three times four bolts.
  ASSERT_EQ(times.size(), 12u);
  for (size_t volley = 0; volley < 3; ++volley) {
    // The times never decrease, so an equal first and fourth entry means that all four left in one
    // step.
    EXPECT_EQ(times[4 * volley], times[4 * volley + 3]);
    if (volley > 0) {
      // The first shot may leave a step early, as any weapon's after an idle spell.
      EXPECT_NEAR(times[4 * volley] - times[4 * volley - 4], 0.5f, volley == 1 ? 2 * kArmedStep : kArmedStep);
    }
  }
  for (const BoltBullet* bolt : objectsOf<BoltBullet>(range.flight)) {
    EXPECT_LT(length(bolt->velocity.normalized() - Vector3(0, 0, -1)), 1e-5f);
  }
}

TEST_F(FighterWeaponTest, TheBarracudasPairedGunsFireByTurnsEveryHalfInterval) {
  s::Fighter.FireInterval = 0.2f;
  Ship& ship = fighter({fighterNoseMount(FighterWeapon::Gun, -1), fighterNoseMount(FighterWeapon::Gun, 1)}, 4);
  auto& left = weapon<PairedFighterGun>(ship, 0);
  auto& right = weapon<PairedFighterGun>(ship, 1);
  EXPECT_EQ(left.partner, &right);
  EXPECT_EQ(right.partner, &left);
  EXPECT_TRUE(left.isLead && right.isLead);
  pilot.primary = true;
  launchTimes<BoltBullet>(1);
  std::vector<float> xs;
  for (const BoltBullet* bolt : objectsOf<BoltBullet>(range.flight)) xs.push_back(bolt->position.x);
  // Each gun fires every 0.2 s and the two take turns, so a bolt leaves about every 0.1 s: ten in
  // the second, give or take one.
  ASSERT_GE(xs.size(), 9u);
  ASSERT_LE(xs.size(), 11u);
  // The guns sit at x = -1 and x = 1 and fire straight ahead, so the sign of a bolt's x tells
  // which gun it came from; neighbours in the list must differ.
  for (size_t i = 1; i < xs.size(); ++i) EXPECT_NE(std::signbit(xs[i]), std::signbit(xs[i - 1])) << i;
}

TEST_F(FighterWeaponTest, APairedGunLeavesAWeaponOfAnotherClassAlone) {
  // The persuader comes first in the list, so the guns are weapons 1 and 2 and have to find each
  // other past it.
  Ship& ship = fighter({fighterNoseMount(FighterWeapon::Persuader), fighterNoseMount(FighterWeapon::Gun, -1),
                        fighterNoseMount(FighterWeapon::Gun, 1)},
                       4);
  auto& left = weapon<PairedFighterGun>(ship, 1);
  auto& right = weapon<PairedFighterGun>(ship, 2);
  EXPECT_EQ(left.partner, &right);
  EXPECT_EQ(right.partner, &left);
  pilot.primary = true;
  range.runSeconds(0.5f);
  // Idle, the persuader's next shot only follows the clock.
  EXPECT_LE(weapon<FighterPersuader>(ship, 0).nextFireTime, range.flight.time() + 1.0f / 60 + 1e-6f);
  EXPECT_TRUE(objectsOf<PersuaderBullet>(range.flight).empty());
}

// One row of the table below: the weapon to mount, and the section and bolt list its shot must
// have.
struct BoltCase {
  FighterWeapon weapon;
  const GunSpec* section;
  BoltList list;
};

class FighterBoltTest : public FighterWeaponTest, public ::testing::WithParamInterface<BoltCase> {};

TEST_P(FighterBoltTest, APrimaryGunFiresTheBoltOfItsSection) {
  Ship& ship = fighter({fighterNoseMount(GetParam().weapon)});
  ASSERT_EQ(ship.weapons().size(), 1u);
  EXPECT_FALSE(ship.weapons()[0]->isSecondary());
  pilot.primary = true;
  range.runSteps(1);
  const std::vector<BoltBullet*> bolts = objectsOf<BoltBullet>(range.flight);
  ASSERT_EQ(bolts.size(), 1u);
  // Compared by address, because the fixture gives several sections the same numbers and their
  // values could not tell them apart.
  EXPECT_EQ(&bolts[0]->getSpec(), GetParam().section);
  EXPECT_EQ(bolts[0]->getLook().list, GetParam().list);
  EXPECT_NEAR(bolts[0]->velocity.z, -50, 0.5f);
}

INSTANTIATE_TEST_SUITE_P(SubTypes, FighterBoltTest,
                         ::testing::Values(BoltCase{FighterWeapon::Gun, &s::Fighter, BoltList::Bucket},
                                           BoltCase{FighterWeapon::Sawtooth, &s::FighterSawtooth, BoltList::Sawtooth},
                                           BoltCase{FighterWeapon::Overheat, &s::FighterOverheat, BoltList::Overheat},
                                           BoltCase{FighterWeapon::AdvAlpha, &s::FighterAdvAlpha, BoltList::Bucket},
                                           BoltCase{FighterWeapon::AdvBeta, &s::FighterAdvBeta, BoltList::Bucket},
                                           BoltCase{FighterWeapon::AdvGamma, &s::FighterAdvGamma, BoltList::Bucket},
                                           BoltCase{FighterWeapon::RizoRar, &s::FighterRizoRar, BoltList::Bucket},
                                           BoltCase{FighterWeapon::Duzevadod, &s::FighterDuzevadod, BoltList::Bucket},
                                           BoltCase{FighterWeapon::Zurozaver, &s::FighterZurozaver, BoltList::Bucket}));

TEST_F(FighterWeaponTest, ThePersuaderIsSecondaryAndShowsItsReload) {
  Ship& ship = fighter({fighterNoseMount(FighterWeapon::Persuader)});
  auto& persuader = weapon<FighterPersuader>(ship, 0);
  EXPECT_TRUE(persuader.isSecondary());
  EXPECT_FLOAT_EQ(persuader.getCharge(), 1);
  // The primary trigger must leave a secondary weapon silent, even one that is fully charged.
  pilot.primary = true;
  range.runSteps(2);
  EXPECT_TRUE(objectsOf<PersuaderBullet>(range.flight).empty());
  pilot.primary = false;
  pilot.secondary = true;
  range.runSteps(1);
  // Released after one step, so that no second shot restarts the reload while it is measured.
  pilot.secondary = false;
  ASSERT_EQ(objectsOf<PersuaderBullet>(range.flight).size(), 1u);
  EXPECT_NEAR(persuader.getCharge(), 0, 1.5f * kArmedStep);
  range.runSeconds(0.5f);
  // The charge is the share of the one-second interval that has passed since the shot: half after
  // 0.5 s, full after 1 s.
  EXPECT_NEAR(persuader.getCharge(), 0.5f, kArmedStep);
  range.runSeconds(0.5f);
  EXPECT_NEAR(persuader.getCharge(), 1, kArmedStep);
}

TEST_F(FighterWeaponTest, TheDisruptorBoltCarriesTheMultiplierAsItsDamage) {
  Ship& ship = fighter({fighterNoseMount(FighterWeapon::Disruptor)});
  EXPECT_TRUE(ship.weapons()[0]->isSecondary());
  pilot.secondary = true;
  range.runSteps(1);
  const std::vector<DisruptorBullet*> bolts = objectsOf<DisruptorBullet>(range.flight);
  ASSERT_EQ(bolts.size(), 1u);
  // The fixture sets the section's damage to 50, so a value of 1 shows that the bolt holds the
  // multiplier and not the section's number.
  EXPECT_FLOAT_EQ(bolts[0]->damage, 1.0f);
  EXPECT_NEAR(weapon<FighterDisruptor>(ship, 0).getCharge(), 0, 1.5f * kArmedStep);
}

TEST_F(FighterWeaponTest, TheMachineGunOverheatsAfterItsBudgetAndCools) {
  Ship& ship = fighter({fighterNoseMount(FighterWeapon::Overheat)});
  auto& gun = weapon<FighterOverheat>(ship, 0);
  EXPECT_FLOAT_EQ(gun.getCharge(), 0);
  pilot.primary = true;
  // The first two shots come a step apart: the construction time is the first next-fire time.
  const std::vector<float> times = launchTimes<BoltBullet>(4.8f);
  // With a shot every 0.1 s the budget lasts about four seconds, so some 40 bolts leave before the
  // gun stops by itself with the trigger still held.
  ASSERT_GE(times.size(), 38u);
  ASSERT_LE(times.size(), 41u);
  for (size_t i = 2; i < times.size(); ++i) EXPECT_NEAR(times[i] - times[i - 1], 0.1f, kArmedStep) << i;
  const float overheatedAt = times.back();
  EXPECT_GE(range.flight.time() - overheatedAt, 1.0f);
  // The heat drains over four seconds from the last shot: 0.75 after one second, 0.5 after two,
  // which is when firing resumes below.
  EXPECT_NEAR(gun.getCharge(), 1 - (range.flight.time() - overheatedAt) / 4, 1e-3f);
  // The first run ended at least a second into the pause, so 1.5 s more reaches past its end at
  // two seconds.
  const std::vector<float> resumed = launchTimes<BoltBullet>(1.5f);
  ASSERT_FALSE(resumed.empty());
  EXPECT_NEAR(resumed[0] - overheatedAt, 2, kArmedStep);
  pilot.primary = false;
  // Longer than the four seconds that even a full charge takes to drain, so the shots fired since
  // the pause do not matter.
  range.runSeconds(4.1f);
  EXPECT_FLOAT_EQ(gun.getCharge(), 0);
}

// Of equal guns only the first built plays the fire sound, once a volley; each of the Barracuda's paired guns plays
// it with its every shot.
TEST_F(FighterWeaponTest, OneFireSoundForEachVolleyOfEqualGunsAndForEachPairedShot) {
  const struct {
    const char* guns;
    int32_t typeId;
    int mounts;
    float interval;
    // Four equal guns share one sound for a volley of four bolts, while each bolt of the pair has
    // its own.
    size_t boltsPerSound;
  } cases[] = {{"four equal guns", 0, 4, 0.5f, 4}, {"the Barracuda's pair", 4, 2, 0.2f, 1}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.guns);
    s::Fighter.FireInterval = c.interval;
    std::vector<WeaponMount> mounts;
    for (int i = 0; i < c.mounts; ++i) mounts.push_back(fighterNoseMount(FighterWeapon::Gun, static_cast<float>(i)));
    // Made anew for each case and before the ship can fire, so the voices counted belong to this
    // case's shots.
    const test::HeldSound fire(races[1].sounds[ProjectileFireSound], "Sounds/Weapons/EarthGun.wav");
    Ship& ship = fighter(mounts, c.typeId);
    pilot.primary = true;
    const size_t bolts = launchTimes<BoltBullet>(1.2f).size();
    pilot.primary = false;
    // Without this lower bound a ship that never fired would pass the next check, as 0 * 4 equals
    // 0.
    EXPECT_GE(bolts, 3 * c.boltsPerSound);
    EXPECT_EQ(fire.voices().size() * c.boltsPerSound, bolts);
    // The next case uses the same pilot, so a ship left in the flight would fire along with it.
    // Bolts still flying do no harm, as launchTimes skips them.
    delete &ship;
  }
}

// The gun that runs out of budget says so once, with a sound only the player hears; its twin stays quiet.
TEST_F(FighterWeaponTest, TheOverheatSoundPlaysOnceForThePlayersLeadGunAlone) {
  for (const bool player : {true, false}) {
    SCOPED_TRACE(player ? "the player's ship" : "another ship");
    const test::HeldSound overheat(sharedShipMedia.overheatSound, "Sounds/Overheat.wav");
    Ship& ship = fighter({fighterNoseMount(FighterWeapon::Overheat, -1), fighterNoseMount(FighterWeapon::Overheat, 1)});
    services.playerShip = player ? &ship : nullptr;
    pilot.primary = true;
    range.runSeconds(3.5f);
    EXPECT_TRUE(overheat.voices().empty()) << "within the budget";
    // Takes the held trigger to 6.5 s: past the overheating at about four seconds and the pause of
    // two, but not long enough to use up the budget again, hence a single sound.
    range.runSeconds(3);
    pilot.primary = false;
    const std::vector<const Voice*> voices = overheat.voices();
    ASSERT_EQ(voices.size(), player ? 1u : 0u);
    if (player) {
      EXPECT_TRUE(voices[0]->hasFlag(VoiceFlag::Relative));
    }
    // Cleared before the ship is deleted, so that the services do not keep a pointer to a dead
    // ship.
    services.playerShip = nullptr;
    delete &ship;
  }
}

TEST_F(FighterWeaponTest, TheMineLayerDropsFiveMinesAndThenNoMore) {
  s::FighterMine.FireInterval = 0.5f;
  // Far longer than the roughly four seconds the six requests take, so the mines are all still
  // there to be counted.
  s::FighterMine.MineTimeout = 20;
  s::FighterMine.MineSlowdown = 5;
  s::FighterMine.ExplosionRadius = 10;
  s::FighterMine.ExplosionDamage = 30;
  Ship& ship = fighter({fighterNoseMount(FighterWeapon::Mine)});
  auto& layer = weapon<FighterMine>(ship, 0);
  for (int request = 0; request < 6; ++request) {
    // Each mine takes a fifth of the charge: 0.6 is left after two. The count is capped at five
    // because the sixth request finds the layer empty and changes nothing.
    EXPECT_NEAR(layer.getCharge(), 1.0f - 0.2f * static_cast<float>(std::min(request, 5)), 1e-6f);
    EXPECT_EQ(layer.isSecondaryReady(), request < 5);
    pilot.secondary = true;
    range.runSteps(1);
    pilot.secondary = false;
    // Longer than the 0.5 s interval, so a refused request can only come from the empty layer and
    // not from the reload.
    range.runSeconds(0.6f);
  }
  EXPECT_FLOAT_EQ(layer.getCharge(), 0);
  EXPECT_FALSE(layer.isSecondaryReady());
  const std::vector<FighterMineBody*> mines = objectsOf<FighterMineBody>(range.flight);
  ASSERT_EQ(mines.size(), 5u);
  EXPECT_FLOAT_EQ(mines[0]->warningWeight(), 0.6f);
  EXPECT_EQ(mines[0]->getOwner(), &ship);
}

TEST_F(FighterWeaponTest, OneMissileRequestLaunchesAWholeSalvo) {
  HomingSpec& missile = s::FighterMissile;
  setGun(missile, 3);
  missile.FireBurstCount = 3;
  missile.FireBurstPause = 0.2f;
  missile.BulletTurn = 0.1f;
  Ship& ship = fighter({fighterNoseMount(FighterWeapon::Missile)});
  auto& launcher = weapon<FighterMissile>(ship, 0);
  EXPECT_FLOAT_EQ(launcher.getCharge(), 1);
  pilot.secondary = true;
  range.runSteps(1);
  pilot.secondary = false;
  const float firedAt = range.flight.time();
  // The trigger is already released, so the missiles that follow belong to the one request.
  std::vector<float> times = launchTimes<GuidedMissile>(1);
  // launchTimes leaves out what was in flight before it began. The difference between all missiles
  // and the new ones is the number launched in the trigger's own step; with three flying and two
  // new, one entry of firedAt goes in front.
  times.insert(times.begin(), objectsOf<GuidedMissile>(range.flight).size() - times.size(), firedAt);
  ASSERT_EQ(times.size(), 3u);
  for (size_t i = 0; i < 3; ++i) EXPECT_NEAR(times[i] - firedAt, 0.2f * static_cast<float>(i), kArmedStep) << i;
  // The salvo costs a tenth of the charge as a whole, not a tenth for each of its three missiles.
  EXPECT_FLOAT_EQ(launcher.getCharge(), 0.9f);
}

}  // namespace
}  // namespace karvossa
