// The three turret beams of an Earth ship firing at a RizoRar cruiser in front of an Earth sky: the fast beam's
// pulses, the medium beam and the wide slow beam just after its charge. Saved as <build>/game/beams.png.
#include "tests/weapons/range_scene.h"
#include "weapons/beam_gun.h"

namespace karvossa {
namespace {

namespace s = sections;

constexpr int kTargetType = 6;   // RizoRar.1
constexpr int kShooterType = 1;  // Earth.Shark

class BeamsPictureTest : public test::RangeSceneTest {
 protected:
  BeamsPictureTest() : RangeSceneTest({kTargetType, kShooterType}) {}

  // A shooter at `position` facing the target, with a turret on its nose.
  WeaponMount aimShooter(Ship& shooter, Vector3 position, Vector3 target) {
    shooter.setPosition(position);
    shooter.setOrientation(Matrix3::fromForwardUp((target - position).normalized(), {0, 1, 0}));
    shooter.setTeam(&range.blue);
    WeaponMount mount;
    mount.position = {0, 0, -0.6f * shooter.type().shape->getRadius()};
    mount.cosHalfCone = -1;
    return mount;
  }
};

TEST_F(BeamsPictureTest, ThreeBeamSpeedsFireAtATargetShip) {
  World& flight = range.flight;
  flight.environment().setRace({{1, 3}, {3, 18, 2, 11}, {{0.75f, 0.85f, 1}, {1, 1, 1}}, 6000, 11000}, 7);
  flight.buildEnvironment();
  ResourceCache::loadPending();
  const ShipType& targetType = *shipType(kTargetType);
  const float size = targetType.shape->getRadius();
  // Far enough back that the beams cross the view from side to side.
  flight.camera.setPose({0, 0.4f * size, 3 * size}, Matrix3());
  const Vector3 centre(0, 0, -3.2f * size);
  Ship& target = *new Ship(flight, targetType, centre);
  target.setOrientation(Matrix3::fromForwardUp(Vector3(1, 0, 0.35f).normalized(), {0, 1, 0}));
  target.setTeam(&range.red);

  const ShipType& shooterType = *shipType(kShooterType);
  Ship& fast = *new Ship(flight, shooterType, {});
  Ship& medium = *new Ship(flight, shooterType, {});
  Ship& slow = *new Ship(flight, shooterType, {});
  auto& fastGun =
      *new BeamFastGun(fast, aimShooter(fast, centre + Vector3(-3.2f, 1.0f, -0.6f) * size, centre), s::BeamFastHigh);
  auto& mediumGun = *new BeamMediumGun(medium, aimShooter(medium, centre + Vector3(3.4f, 0.2f, -1.6f) * size, centre),
                                       s::BeamMediumHigh);
  auto& slowGun =
      *new BeamSlowGun(slow, aimShooter(slow, centre + Vector3(-1.6f, -2.4f, -2.4f) * size, centre), s::BeamSlowUltra);

  // The slow beam fires first, so that its charge is just over when the others are on.
  slowGun.setTrigger(true);
  range.runSeconds(0.7f);
  mediumGun.setTrigger(true);
  range.runSeconds(0.5f);
  // Its second pulse just out of the muzzle.
  fastGun.setTrigger(true);
  range.runSeconds(0.8f);
  for (const BeamGun* gun : {static_cast<const BeamGun*>(&fastGun), static_cast<const BeamGun*>(&mediumGun),
                             static_cast<const BeamGun*>(&slowGun)}) {
    EXPECT_EQ(gun->target.object(), &target);
    EXPECT_GT(flight.time(), gun->fireTime + gun->levelSpec().StartDuration);
    EXPECT_LT(flight.time(), gun->beamEndTime);
  }
  EXPECT_LT(target.health(), target.maxHealth());

  const Picture picture = renderFrame();
  savePicture(picture, "beams.png");

  // The beams are drawn additively over the sky: many bright pixels.
  int bright = 0;
  for (size_t i = 0; i < picture.pixels.size(); i += 3) {
    if (picture.pixels[i] + picture.pixels[i + 1] + picture.pixels[i + 2] > 600) ++bright;
  }
  EXPECT_GT(bright, 2000);
}

}  // namespace
}  // namespace karvossa
