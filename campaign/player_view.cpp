/*
 * Places the camera for the player according to viewMode and decides whether the full HUD is
 * drawn. setPlayerViewMode and cycleViewMode change the mode together with the ship's Visible
 * flag, then let updatePlayerView put the camera in place. The ship is looked up afresh on each
 * call because it may be gone, and the views that depend on it then give way to the free camera.
 */
#include "campaign/player_view.h"

#include "campaign/battle.h"
#include "campaign/hud.h"
#include "campaign/profile.h"
#include "core/settings.h"
#include "world/ship.h"
#include "world/world.h"

namespace karvossa {

PlayerViewMode viewMode = PlayerViewMode::Scripted;

namespace {

// Negating both x and z is a half turn about the vertical axis; negating one alone would mirror
// the picture.
const Matrix3 kTurnedAround(Vector3(-1, 0, 0), Vector3(0, 1, 0), Vector3(0, 0, -1));

Ship* playerShip() { return battle.playerShip.objectAs<Ship>(); }

void setShipVisible(Ship* ship, bool visible) {
  if (!ship) return;
  if (visible) {
    ship->flags |= Visible;
  } else {
    ship->flags &= static_cast<uint8_t>(~Visible);
  }
}

// Where the player looks; the look actions count only once the launch is over.
enum class Look { Ahead, Behind, Aside };

// For Aside, `orientation` turns the camera to the held direction.
Look heldLook(Matrix3& orientation) {
  if (!hud.launchOver()) return Look::Ahead;
  Controls& controls = profile.controls();
  // Looking behind wins when a sideways look is held as well.
  if (controls.lookBehind.isHeld()) return Look::Behind;
  if (!controls.lookHoriz.isHeld() && !controls.lookVert.isHeld()) return Look::Ahead;
  // The two look values form a direction in the ship's x-y plane, and normalizing drops their
  // strength: 1 and 1 give about (0.71, 0.71, 0).
  const Vector3 direction = Vector3(controls.lookHoriz.value, controls.lookVert.value, 0).normalized();
  orientation = Matrix3::fromForwardUp(direction, Vector3(0, 1, 0));
  return Look::Aside;
}

// The ship is not null here or in placeChaseCamera, because updatePlayerView leaves both views
// first when there is none. The result is false while the player looks aside or behind.
bool placeCockpitCamera(Ship* ship) {
  Matrix3 orientation(1.0f);
  switch (heldLook(orientation)) {
    case Look::Behind:
      world.camera.attach(ship, Vector3(), kTurnedAround);
      return false;
    case Look::Aside:
      world.camera.attach(ship, Vector3(), orientation);
      return false;
    case Look::Ahead:
      break;
  }
  world.camera.attach(ship, Vector3(), Matrix3(1.0f));
  return true;
}

bool placeChaseCamera(Ship* ship) {
  const float r = ship->radius();
  Matrix3 orientation(1.0f);
  switch (heldLook(orientation)) {
    case Look::Behind:
      world.camera.attach(ship, Vector3(0, 0.3f * r, -2.5f * r), kTurnedAround);
      return false;
    case Look::Aside:
      // The camera stands three radii out along its own z axis, so it turns around the ship. For
      // an unturned matrix that is (0, 0, 3r), the same side as the chase position.
      world.camera.attach(ship, 3 * r * orientation.column(2), orientation);
      return false;
    case Look::Ahead:
      break;
  }
  // Only the view ahead follows with the lag from the settings; the held looks are attached
  // rigidly. A radius of 10 puts the camera at (0, 5, 25).
  world.camera.chase(settings.outsideLag, ship, Vector3(0, 0.5f * r, 2.5f * r), Matrix3(1.0f));
  return true;
}

}  // namespace

void setPlayerViewMode(PlayerViewMode mode) {
  Ship* ship = playerShip();
  switch (mode) {
    case PlayerViewMode::Cockpit:
      // Without a ship the old mode stays, and the update below still runs for it.
      if (ship) {
        setShipVisible(ship, false);
        viewMode = mode;
      }
      break;
    case PlayerViewMode::FreeCamera:
      world.camera.setFreeFly();
      setShipVisible(ship, true);
      viewMode = mode;
      break;
    case PlayerViewMode::Chase:
    case PlayerViewMode::Scripted:
      setShipVisible(ship, true);
      viewMode = mode;
      break;
  }
  updatePlayerView();
}

bool updatePlayerView() {
  Ship* ship = playerShip();
  // The mode itself is changed, so the view does not return to the ship by itself if one appears
  // later. The velocity is cleared to let the free camera start at rest.
  if (!ship && (viewMode == PlayerViewMode::Cockpit || viewMode == PlayerViewMode::Chase)) {
    world.camera.setFreeFly();
    viewMode = PlayerViewMode::FreeCamera;
    world.camera.setVelocity(Vector3());
  }
  switch (viewMode) {
    case PlayerViewMode::Cockpit:
      return placeCockpitCamera(ship);
    case PlayerViewMode::Chase:
      return placeChaseCamera(ship);
    case PlayerViewMode::FreeCamera:
    case PlayerViewMode::Scripted:
      break;
  }
  return false;
}

// From Scripted the key leads to FreeCamera, then Cockpit, and from there back and forth between
// Cockpit and Chase. No step leads back to Scripted; that takes setPlayerViewMode.
void cycleViewMode() {
  Ship* ship = playerShip();
  switch (viewMode) {
    case PlayerViewMode::Cockpit:
      // The cockpit cannot be left before the launch is over.
      if (!hud.launchOver()) return;
      setShipVisible(ship, true);
      viewMode = PlayerViewMode::Chase;
      break;
    case PlayerViewMode::Chase:
    case PlayerViewMode::FreeCamera:
      if (ship) {
        setShipVisible(ship, false);
        viewMode = PlayerViewMode::Cockpit;
      }
      break;
    case PlayerViewMode::Scripted:
      world.camera.setFreeFly();
      setShipVisible(ship, true);
      viewMode = PlayerViewMode::FreeCamera;
      break;
  }
  updatePlayerView();
}

}  // namespace karvossa
