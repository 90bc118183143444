// Every weapon family of the catalogue firing at a RizoRar cruiser in front of an Earth sky from a battery out of
// view, more shots placed around it, an Earth fighter holding its beam on it, a second cruiser breaking up behind
// it and the ships' devices around it (an energy shield, a teleport, a warp-in), drawn by the World's own frame
// (glow pass, backdrop, effect list, batches) and saved as <build>/game/firing_range.png.
#include <set>
#include <utility>
#include <vector>

#include "render/render_parameters.h"
#include "tests/weapons/armed_ships.h"
#include "tests/weapons/range_scene.h"
#include "weapons/beam_weapon.h"
#include "weapons/bolt_bullet.h"
#include "weapons/bullet_batches.h"
#include "weapons/disruptor_bullet.h"
#include "weapons/energy_shield.h"
#include "weapons/explosion.h"
#include "weapons/fighter_beam.h"
#include "weapons/guided_missile.h"
#include "weapons/homing_bullet.h"
#include "weapons/impact_spark.h"
#include "weapons/mine.h"
#include "weapons/shell_bullet.h"
#include "weapons/ship_breakup.h"
#include "weapons/smoke_trail.h"
#include "weapons/teleport_effect.h"
#include "weapons/warp_portal.h"
#include "weapons/weapon.h"
#include "weapons/weapon_specs.h"
#include "world/race.h"
#include "world/ship_type.h"
#include "world/weapon_catalog.h"

namespace karvossa {
namespace {

namespace s = sections;

constexpr int kRangeTargetType = 6;   // RizoRar.1
constexpr int kRangeShooterType = 1;  // Earth.Shark
constexpr int kMineType = 13;    // a Zurozaver type, whose race has the mine model
// The battery holds its triggers that long before the rest of the scene, so that the slowest charge-up has fired
// by the picture.
constexpr float kBatteryLead = 1.5f;

// Dying ships break up as in a battle, with nobody to warn; while `armBeam` is set, a new ship's first mount
// carries the fighter beam, and while `armBattery` is set each mount gets the factory's weapon of its family at the
// lowest level the family has.
class SceneServices : public ShipServices {
 public:
  SceneServices() { setShipServices(this); }
  ~SceneServices() override { setShipServices(nullptr); }
  MountedWeapon* createWeapon(Ship& ship, const WeaponMount& mount) override {
    if (armBattery) {
      WeaponMount level = mount;
      for (level.level = weaponLevel(WeaponLevel::Low); level.level <= weaponLevel(WeaponLevel::Ultra); ++level.level) {
        if (Weapon* weapon = karvossa::createWeapon(ship, level)) return weapon;
      }
      return nullptr;
    }
    return armBeam && ship.weapons().empty() ? new FighterBeam(ship, mount) : nullptr;
  }
  BreakupTimes createBreakup(Ship& ship) override {
    lastBreakup = new ShipBreakup(ship.world(), ship, nobody_);
    return {lastBreakup->hullEndTime(), lastBreakup->getEndTime()};
  }

  bool armBeam = false;
  bool armBattery = false;
  ShipBreakup* lastBreakup = nullptr;

 private:
  BreakupWitnesses nobody_;
};

class FiringRangeTest : public test::RangeSceneTest {
 protected:
  FiringRangeTest() : RangeSceneTest({kRangeTargetType, kRangeShooterType, kMineType}) {}

  // A cruiser of the target's type at `place`, turned by `heading`, that will have burst `burstAgo` seconds
  // before the picture. It runs the flight on until then, less the time that the rest of the scene runs, so it
  // comes before anything else of the scene is placed.
  void breakUpInProgress(Vector3 place, Vector3 heading, float burstAgo) {
    Ship& dying = *new Ship(range.flight, *shipType(kRangeTargetType), place);
    dying.setOrientation(Matrix3::fromForwardUp(heading.normalized(), {0, 1, 0}));
    dying.setVelocity(dying.forward() * 4);
    DamageInfo fatal;
    fatal.amount = 1e6f;
    dying.takeDamage(fatal);
    ASSERT_NE(services.lastBreakup, nullptr);
    const float until = services.lastBreakup->mainTime + burstAgo - kBatteryLead - 0.9f;
    while (range.flight.time() < until) range.runSteps(1);
  }

  // An Earth fighter at `place` holding its beam on the target's hull.
  void fighterBeamOn(Vector3 place, const Ship& target) {
    services.armBeam = true;
    Ship& fighter = *new Ship(range.flight, *shipType(kRangeShooterType), place);
    services.armBeam = false;
    fighter.setOrientation(Matrix3::fromForwardUp((target.position() - place).normalized(), {0, 1, 0}));
    fighter.setTeam(&range.blue);
    beamPilot.primary = true;
    fighter.attachController(&beamPilot);
  }

  // A ship of the shooter's type at `place`, facing `aim`, with a turret of every weapon family, its triggers held;
  // the weapons it carries, one for each family.
  std::vector<const Weapon*> openBattery(Vector3 place, Vector3 aim) {
    ShipType& type = *shipType(kRangeShooterType);
    std::vector<WeaponMount> turrets;
    for (const WeaponFamily& family : kWeaponFamilies) {
      WeaponMount turret;
      turret.weaponType = weaponNumber(family.type);
      turret.position = {0, 1.5f, 0};
      turret.cosHalfCone = -1;
      turrets.push_back(turret);
    }
    const std::vector<WeaponMount> own = std::exchange(type.weaponMounts, turrets);
    services.armBattery = true;
    Ship& battery = *new Ship(range.flight, type, place);
    services.armBattery = false;
    type.weaponMounts = own;
    battery.setOrientation(Matrix3::fromForwardUp((aim - place).normalized(), {0, 1, 0}));
    battery.setTeam(&range.blue);
    battery.setTriggers(true);
    std::vector<const Weapon*> weapons;
    for (const auto& mounted : battery.weapons()) weapons.push_back(dynamic_cast<const Weapon*>(mounted.get()));
    return weapons;
  }

  // Runs the flight on for `seconds`, noting the section of every shot, mine and beam that is out after a step. A
  // family whose shots are of another class is noted once its class is named here.
  void runWatched(float seconds) {
    for (int step = 0; step < static_cast<int>(seconds * 30 + 0.5f); ++step) {
      range.runSteps(1);
      for (ObjectHandle* handle = range.flight.registryHead(); handle; handle = handle->next) {
        const WorldObject* object = handle->object;
        if (const auto* shell = dynamic_cast<const ShellBullet*>(object)) {
          shown.insert(&shell->getSpec());
        } else if (const auto* homing = dynamic_cast<const HomingBullet*>(object)) {
          shown.insert(&homing->getSpec());
        } else if (const auto* mine = dynamic_cast<const Mine*>(object)) {
          shown.insert(&mine->getSpec());
        } else if (const auto* beam = dynamic_cast<const BeamWeapon*>(object)) {
          if (beam->beamEndTime > range.flight.time()) shown.insert(&beam->getSpec());
        }
      }
    }
  }

  SceneServices services;
  std::set<const WeaponSpec*> shown;
  test::RangePilot targetPilot;
  test::TriggerPilot beamPilot;
};

// Shots from `from` toward `to`, `count` of them `gap` seconds apart along the line.
template <class Make>
void volley(Vector3 from, Vector3 to, int count, float speed, float gap, Make make) {
  const Vector3 direction = (to - from).normalized();
  for (int i = 0; i < count; ++i) make(from + direction * (speed * gap * static_cast<float>(i)), direction);
}

// A Shark behind its energy shield, low on the right, turning toward the target.
void raiseShield(World& flight, const ShipType& type, Team& team) {
  Ship& ship = *new Ship(flight, type, {5.6f, -2.9f, -13});
  ship.setOrientation(Matrix3::fromForwardUp(Vector3(-1, 0.15f, -0.5f).normalized(), {0, 1, 0}));
  ship.setTeam(&team);
  new EnergyShield(ship);
}

// A Shark that starts to teleport from the upper left; it jumps during the last moments before the picture.
Ship& startTeleport(World& flight, const ShipType& type, Team& team) {
  Ship& ship = *new Ship(flight, type, {-8.6f, 4.1f, -16});
  ship.setOrientation(Matrix3::fromForwardUp(Vector3(1, -0.2f, -0.6f).normalized(), {0, 1, 0}));
  ship.setTeam(&team);
  new TeleportEffect(ship, TeleportEffect::kShipColour);
  return ship;
}

// Its free place is random; for the picture it lands just up and to the right of its ghost.
void landTeleported(Ship& ship) { ship.setPosition({-5.2f, 6.0f, -18}); }

// A second cruiser of the target's type warping in behind it on the right, a few seconds into its approach.
void openWarpIn(World& flight, const ShipType& type, Team& team) {
  auto& portal = *new WarpPortal(flight, type, 0);
  portal.setPosition({17, 7, -40});
  portal.setOrientation(Matrix3::fromForwardUp(Vector3(-0.6f, -0.1f, 0.8f).normalized(), {0, 1, 0}));
  portal.scheduleWarpIn(flight.time() - 2.75f, nullptr, &team, 0);
}

TEST_F(FiringRangeTest, EveryFamilyFiresAtATargetShip) {
  World& flight = range.flight;
  flight.effectList.setBatchDrawer(&bulletBatchDrawer);
  flight.environment().setRace({{1, 3}, {3, 18, 2, 11}, {{0.75f, 0.85f, 1}, {1, 1, 1}}, 6000, 11000}, 7);
  flight.buildEnvironment();
  ResourceCache::loadPending();
  viewConeHalfAngle = 0.7f;
  flight.camera.setPose({}, Matrix3());

  const ShipType& targetType = *shipType(kRangeTargetType);
  const float size = targetType.shape->getRadius();
  const Vector3 centre(0, 0, -3.2f * size);
  breakUpInProgress(centre + Vector3(-2.2f * size, 0.85f * size, -2.0f * size), {1, 0.2f, 0.5f}, -0.1f);
  Ship& target = *new Ship(flight, targetType, centre);
  target.setOrientation(Matrix3::fromForwardUp(Vector3(1, 0, 0.35f).normalized(), {0, 1, 0}));
  target.setTeam(&range.red);
  // Out of view on the left, about as deep as the target, so that its beams cross the picture well in front of
  // the eye.
  const std::vector<const Weapon*> battery = openBattery({-80, -25, -50}, centre);
  runWatched(kBatteryLead);
  Ship& shooter = *new Ship(flight, *shipType(kRangeShooterType), {0, -60, 80});
  shooter.setTeam(&range.blue);
  raiseShield(flight, *shipType(kRangeShooterType), range.blue);
  openWarpIn(flight, targetType, range.red);

  // What has been under way for a while: a missile and a disruptor bolt with their trails, the target's damage
  // smoke, a mine drifting out, a blast on the hull.
  target.setVelocity(target.forward() * 6);
  targetPilot.throttle = 6 / targetType.params.SpeedMax;
  target.attachController(&targetPilot);
  new SmokeTrail(target, {{0, size * 0.2f, size * 0.3f}, {0.8f, 2.5f, 1.5f, 0.5f, 3.0f}}, races[2].smokeColor);
  new GuidedMissile(flight, &shooter, centre + Vector3(-1.6f * size, -0.9f * size, 1.4f * size), {25, 10, -14},
                    &target);
  auto& mine = *new Mine(flight, races[4], centre + Vector3(-0.9f * size, -0.5f * size, 1.8f * size),
                         s::MineExplosiveHigh, MineKind::Explosive);
  mine.setVelocity({0.5f, 0.2f, 0.5f});
  mine.setAngularVelocity({0.4f, 0.7f, 0.2f});
  fighterBeamOn(centre + Vector3(1.3f * size, -0.7f * size, 1.3f * size), target);
  runWatched(0.6f);
  new Explosion(flight, centre + Vector3(0.25f * size, 0.35f * size, 0.4f * size), 0.5f * size, 1.2f,
                {1.0f, 0.5f, 0.2f}, DamageKind::Blast, 0, false);
  new DisruptorBullet(flight, &shooter, centre + Vector3(1.8f * size, 0.9f * size, 2.0f * size),
                      Vector3(-0.7f, 0.1f, -0.4f).normalized(), 1);
  Ship& teleported = startTeleport(flight, *shipType(kRangeShooterType), range.blue);
  runWatched(0.3f);
  landTeleported(teleported);

  // The shots in the air at the moment of the picture.
  const Vector3 aim = target.position();
  volley(centre + Vector3(-2.2f * size, 0.6f * size, 2.2f * size), aim, 5, s::ProjectileHigh.BulletSpeed, 0.12f,
         [&](Vector3 at, Vector3 direction) {
           new ShellBullet(flight, shooter, at, direction, s::ProjectileHigh, ProjectileBulletSound);
         });
  volley(centre + Vector3(1.9f * size, -0.8f * size, 2.4f * size), aim, 8, s::Fighter.BulletSpeed, 0.06f,
         [&](Vector3 at, Vector3 direction) { new BoltBullet(flight, &shooter, at, direction, 1, BoltKind::Fighter); });
  volley(
      centre + Vector3(-1.2f * size, 1.1f * size, 1.9f * size), aim, 3, s::FighterZurozaver.BulletSpeed, 0.08f,
      [&](Vector3 at, Vector3 direction) { new BoltBullet(flight, &shooter, at, direction, 1, BoltKind::Zurozaver); });
  new HomingBullet(flight, shooter, centre + Vector3(0.9f * size, 1.0f * size, 1.5f * size),
                   Vector3(-0.3f, -0.4f, -0.8f).normalized(), s::HomingWeakHigh, HomingKind::Weak);
  new HomingBullet(flight, shooter, centre + Vector3(-0.4f * size, -0.9f * size, 1.2f * size),
                   Vector3(0.2f, 0.5f, -0.8f).normalized(), s::HomingStrongHigh, HomingKind::Strong);
  new ImpactSpark(flight, centre + Vector3(-0.3f * size, 0.1f * size, 0.5f * size));

  const Picture picture = renderFrame();
  savePicture(picture, "firing_range.png");

  // The scene is lit all over: the backdrop, the ship and the effects leave few black pixels.
  int lit = 0, bright = 0;
  for (size_t i = 0; i < picture.pixels.size(); i += 3) {
    const int sum = picture.pixels[i] + picture.pixels[i + 1] + picture.pixels[i + 2];
    if (sum > 24) ++lit;
    if (sum > 600) ++bright;
  }
  EXPECT_GT(lit, kWidth * kHeight / 4);
  EXPECT_GT(bright, 200);

  // Every family's turret has had a shot, mine or beam out by the picture.
  ASSERT_EQ(battery.size(), kWeaponFamilies.size());
  for (size_t i = 0; i < battery.size(); ++i) {
    EXPECT_TRUE(shown.contains(&battery[i]->getSpec())) << kWeaponFamilies[i].name;
  }
}

}  // namespace
}  // namespace karvossa
