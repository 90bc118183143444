// The teleport special: the jump to a free place after the charge, staying put when there is none, and the
// streak burst of the cockpit view.
#include <gtest/gtest.h>

#include <algorithm>

#include "tests/weapons/armed_ships.h"
#include "tests/weapons/device_services.h"
#include "tests/weapons/weapon_range.h"
#include "weapons/teleport_effect.h"

namespace karvossa {
namespace {

using test::objectsOf;

class TeleportTest : public ::testing::Test {
 protected:
  TeleportTest() {
    // The members are initialised before this body runs, so the ship already exists when its type
    // receives the flag. The motion set below gives the jump something to cancel.
    range.boxType.type.flags = ShipTeleport;
    ship.setVelocity({3, 0, -2});
    ship.setAngularVelocity({0, 0.5f, 0});
  }

  // Searches the flight on each call, so it returns null once the effect has ended instead of a
  // stale pointer.
  TeleportEffect* effect() const {
    const std::vector<TeleportEffect*> effects = objectsOf<TeleportEffect>(range.flight);
    return effects.empty() ? nullptr : effects.front();
  }
  // Steps until the charge is over; the time of the jump's step.
  float runCharge() {
    const float start = range.flight.time();
    // The limit of 1 s ends the loop if the charge never does; callers then fail on their own
    // checks.
    while (effect() && effect()->state() == TeleportState::Charging && range.flight.time() < start + 1) {
      range.runSteps(1);
    }
    return range.flight.time();
  }

  test::DeviceServices services;
  test::WeaponRange range;
  Ship& ship = range.ship({0, 0, -30});
};

TEST_F(TeleportTest, AfterTheChargeTheShipStandsStillAtAFreePlaceNearby) {
  const float start = range.flight.time();
  const Vector3 before = ship.position();
  ship.teleport();
  ASSERT_NE(effect(), nullptr);
  const float jump = runCharge();
  ASSERT_NE(effect(), nullptr);
  EXPECT_GT(jump, start + TeleportEffect::kChargeTime);
  // One step before the jump the charge was not yet over, so the jump came at the first possible
  // step.
  EXPECT_LE(jump - World::kStepLength, start + TeleportEffect::kChargeTime + 1e-5f) << "at the first step after";
  ASSERT_TRUE(effect()->destinationFound());
  EXPECT_EQ(ship.position(), effect()->destination());
  EXPECT_EQ(ship.velocity(), Vector3());
  EXPECT_EQ(ship.angularVelocity(), Vector3());
  const float moved = length(ship.position() - effect()->oldPosition());
  EXPECT_GT(moved, 0);
  // The last 1 allows for drift: at a speed of √13, about 3.6, the ship can move some 0.84 units
  // between the call and the jump.
  EXPECT_LE(length(ship.position() - before), 1.5f * ship.radius() + 50 + 1) << "within reach of where it was";
  EXPECT_GT(length(ship.orientation().c2 - Vector3(0, 0, 1)), 1e-3f) << "turned anew";
  EXPECT_GT(effect()->ghostLevel(jump), 0.9f) << "the ghost at the old place";
  range.runSeconds(TeleportEffect::kFadeTime + 0.1f);
  EXPECT_EQ(effect(), nullptr) << "faded out";
}

// A rock around the ship leaves no free place at the jump: the ship stays and the effect still runs. A place
// found later in the fade, once the rock is gone, is not jumped to, and no ghost shows where the ship never was.
TEST_F(TeleportTest, WithNoFreePlaceAtTheJumpTheShipStaysAndNoGhostAppears) {
  struct Case {
    const char* name;
    bool rockRemovedInTheFade;
    bool foundLater;
  };
  for (const Case& c : {Case{"rock kept", false, false}, Case{"rock removed in the fade", true, true}}) {
    SCOPED_TRACE(c.name);
    // The rock's radius of 200 is meant to cover the whole reach of a jump, 1.5 ship radii plus
    // 50, so that no place in it is free.
    RigidBody& rock = range.rock(ship.position(), 200);
    rock.setMass(1e6f, 1e-6f);
    const Vector3 before = ship.position();
    ship.teleport();
    runCharge();
    ASSERT_NE(effect(), nullptr);
    // The effect goes on to its fade even though the ship has not moved.
    EXPECT_EQ(effect()->state(), TeleportState::Fading);
    EXPECT_FALSE(effect()->destinationFound());
    if (c.rockRemovedInTheFade) delete &rock;
    bool found = false;
    float ghost = 0;
    // The effect is fetched anew after each step, since the step that ends the fade deletes it.
    for (const TeleportEffect* fading = effect(); fading; fading = effect()) {
      found = found || fading->destinationFound();
      ghost = std::max(ghost, fading->ghostLevel(range.flight.time()));
      range.runSteps(1);
    }
    EXPECT_EQ(found, c.foundLater);
    EXPECT_EQ(ghost, 0) << "no ghost where the ship never was";
    EXPECT_LT(length(ship.position() - before), 1);
    // The other case has already deleted its rock during the fade, and a second delete would be
    // invalid.
    if (!c.rockRemovedInTheFade) delete &rock;
  }
}

TEST_F(TeleportTest, OnlyTheCockpitViewOfTheShipItselfShowsTheStreakBurst) {
  ship.teleport();
  range.runSteps(2);
  TeleportEffect& teleport = *effect();
  EffectList& list = range.flight.effectList;
  struct Case {
    const char* name;
    // The cockpit view is expected only when the camera follows the ship and the ship itself is
    // not drawn.
    bool followed, drawn, cockpit;
  };
  for (const Case& c :
       {Case{"cockpit", true, false, true}, Case{"chase", true, true, false}, Case{"outside", false, true, false}}) {
    SCOPED_TRACE(c.name);
    if (c.followed) {
      range.flight.camera.attach(&ship, {0, 0, 20}, Matrix3());
    } else {
      range.flight.camera.setPose({}, Matrix3());
    }
    ship.flags = c.drawn ? Visible : 0;
    // Starts the list afresh for each case; otherwise the entries would add up and the count of
    // one below would fail.
    list.setView({range.flight.camera.position(), Matrix3()}, 0.7f);
    ship.collect(range.flight.time(), list);
    teleport.collect(range.flight.time(), list);
    EXPECT_EQ(teleport.cockpitView(), c.cockpit);
    ASSERT_EQ(list.transparent().size(), 1u);
    EXPECT_EQ(list.transparent().front().drawable, &teleport);
  }
}

TEST_F(TeleportTest, TheGlowRisesOverTheChargeAndFallsOverTheFade) {
  ship.teleport();
  const TeleportEffect& teleport = *effect();
  const float start = teleport.stateTime();
  // Half brightness after 0.1 s puts the full glow at 0.2 s, the end of the charge.
  EXPECT_NEAR(teleport.brightness(start + 0.1f), 0.5f, 1e-5f);
  const float jump = runCharge();
  EXPECT_NEAR(teleport.brightness(jump), 1, 1e-5f);
  // The fade counts from the jump and is linear over 1 s: 1 - 0.75 = 0.25. The reference stays
  // valid here because the effect is still fading.
  EXPECT_NEAR(teleport.brightness(jump + 0.75f), 0.25f, 1e-5f);
}

}  // namespace
}  // namespace karvossa
