// The attract showcase: a parade, not a fight. The carrier sits in the middle, groups of Earth fighters fly past
// it in formation across the line of sight, nobody can be hurt, and the camera circles the carrier. Every draw
// comes from a fresh copy of the offer's seed, so one seed gives one scene.
#include <array>
#include <cmath>
#include <numbers>
#include <vector>

#include "base/random.h"
#include "campaign/battle.h"
#include "campaign/player_view.h"
#include "world/formation_pilot.h"
#include "world/ship.h"
#include "world/ship_type.h"
#include "world/world.h"

namespace karvossa {
namespace {

constexpr int kCarrierClass = 0;
constexpr std::array<int, 5> kShowcaseClasses = {1, 2, 3, 4, 5};
constexpr std::array<Vector2, 10> kFormationSlots = {{
    {0, 0},
    {4.5f, 0.5f},
    {-4, -0.5f},
    {0.5f, -4.5f},
    {2, 4},
    {-2, 4},
    {6, 3.5f},
    {-6.5f, 3},
    {3, -4},
    {-3, -4},
}};
constexpr float kGroupSpacing = 17;
constexpr float kParadeSpeed = 13;
constexpr float kFlattening = 0.7f;
constexpr Vector3 kCameraOffset{0, 30, 100};
constexpr float kCameraTurnRate = 0.05f;
constexpr float kTwoPi = 2 * std::numbers::pi_v<float>;

// Any heading, pitched by up to 0.7 radians.
Matrix3 carrierHeading(Random& random) {
  const float pitch = 0.7f * random.signedUnit();
  const float heading = kTwoPi * random.unsignedUnit();
  const float sh = std::sin(heading), ch = std::cos(heading), sp = std::sin(pitch), cp = std::cos(pitch);
  return {{ch, 0, sh}, {sh * sp, cp, -ch * sp}, {-sh * cp, sp, ch * cp}};
}

// A centre 70 to 90 units out, squeezed toward the carrier's horizontal plane, clear of the earlier groups.
Vector3 groupCentre(Random& random, const std::vector<Vector3>& earlier) {
  for (;;) {
    const Vector3 direction = randomPointInBall(random).normalized();
    const float distance = 70 + 20 * random.unsignedUnit();
    const Vector3 centre{direction.x * distance, kFlattening * direction.y * distance, direction.z * distance};
    bool clear = true;
    for (const Vector3& other : earlier)
      clear = clear && lengthSquared(centre - other) >= kGroupSpacing * kGroupSpacing;
    if (clear) return centre;
  }
}

// Ten fighters in formation on a course at right angles to the line from the carrier.
void launchGroup(World& flight, Random& random, Vector3 centre) {
  const Vector3 up = randomSignedVector(random).normalized();
  const Matrix3 frame = Matrix3::fromForwardUp(cross(centre, up).normalized(), up);
  FormationPilot* leader = nullptr;
  for (const Vector2 slot : kFormationSlots) {
    const float depth = -15 + 30 * random.unsignedUnit();
    const Vector3 position = centre + frame.c0 * slot.x + frame.c1 * slot.y + frame.c2 * depth;
    const int shipClass = kShowcaseClasses[random.next() % kShowcaseClasses.size()];
    auto* ship = new Ship(flight, *shipType(shipClass), position);
    auto* pilot = new FormationPilot(leader);
    if (!leader) leader = pilot;
    pilot->owned = true;
    ship->attachController(pilot);
    ship->setOrientation(frame);
    ship->setVelocity(frame.forward() * kParadeSpeed);
    ship->flags |= Invulnerable;
  }
}

}  // namespace

void Battle::startShowcase() {
  Random random(offer.seed);
  const Matrix3 heading = carrierHeading(random);
  auto* flagship = new Ship(world, *shipType(kCarrierClass), {});
  carrier.reset(flagship);
  flagship->setOrientation(heading);
  flagship->flags |= Invulnerable;

  const auto groups = static_cast<int>(random.next() % 4) + 2;
  std::vector<Vector3> centres;
  for (int g = 0; g < groups; ++g) {
    centres.push_back(groupCentre(random, centres));
    launchGroup(world, random, centres.back());
  }

  const float phase = static_cast<float>(random.next()) * (20 * kTwoPi / 4294967296.0f);
  world.camera.orbit(flagship, kCameraOffset, kCameraTurnRate, phase);
  setPlayerViewMode(PlayerViewMode::Scripted);
}

}  // namespace karvossa
