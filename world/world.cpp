/*
 * Runs the flight in two halves that meet once per frame. advance compares the flight clock with
 * simTime_ and runs the due steps, each a series of passes over the registry with the tree updates
 * and collisions between them. render then fixes one time for the frame, moves the camera and the
 * populated field region, gathers drawables into effectList and draws them in layers. Pausing and
 * dropped backlogs work by moving clockBase_, so simTime_ itself never jumps. Objects may come and
 * go during a pass because registration and removal keep walkNext_ right.
 */
#include "world/world.h"

#include <GL/gl.h>

#include <cmath>
#include <utility>

#include "audio/audio_system.h"
#include "base/geometry.h"
#include "base/global_order.h"
#include "core/input_bindings.h"
#include "core/settings.h"
#include "render/combining_caps.h"
#include "render/draw_context.h"
#include "render/gl_caps.h"
#include "render/glow_buffer.h"
#include "render/render_parameters.h"
#include "world/asteroid_field.h"
#include "world/collidable.h"
#include "world/contact.h"
#include "world/field_asteroid.h"
#include "world/field_asteroid_body.h"
#include "world/mouse_steering.h"
#include "world/object_handle.h"
#include "world/ship.h"
#include "world/ship_services.h"
#include "world/world_object.h"

namespace karvossa {
namespace {

constexpr int kTreeLevels = 8;
constexpr float kTreeTopRadius = 512;
constexpr float kTreeSlackFactor = 0.1f;
constexpr int kTreeSplitThreshold = 8;
constexpr float kTreeLevelRatio = 0.6f;

}  // namespace

// C++ leaves the construction order of globals in different source files open; the priority fixes
// this one's place among them.
[[gnu::init_priority(global_order::kWorld)]] World world;

World::World()
    : collisionTree(kTreeLevels, kTreeTopRadius, kTreeSlackFactor, kTreeSplitThreshold, kTreeLevelRatio),
      proximityTree(kTreeLevels, kTreeTopRadius, kTreeSlackFactor, kTreeSplitThreshold, kTreeLevelRatio),
      effectsRandom(kRandomSeedConstant),
      random_(kRandomSeedConstant) {}

World::~World() {
  // The field was built with a reference to this World, so it goes first, while every member is
  // still alive.
  asteroidField.reset();
  environment_.release();
}

double World::wallClock() const { return clock_ ? clock_() : 0.0; }

// The subtraction is done in double and only the small result is narrowed: near 1e9 seconds a
// float moves in steps of 64.
float World::wallTime() const { return static_cast<float>(wallClock() - clockBase_); }

float World::frameRenderTime() const {
  if (paused_) return pausedTime_;
  if (behind_) return simTime_;
  return wallTime();
}

// clockBase_ is left alone: with pausedTime_ at 0, the first setPaused(false, now) puts the base
// at `now`, so the flight clock starts from 0 there.
void World::reset() {
  camera.setPose(Vector3(), Matrix3());
  simTime_ = 0;
  paused_ = true;
  pausedTime_ = 0;
  active_ = true;
}

void World::buildEnvironment() { environment_.regenerate(); }

void World::clearEnvironment() { environment_.release(); }

void World::rebuildEnvironment() {
  environment_.forgetGraphics();
  environment_.regenerate();
}

void World::createAsteroidField(int32_t seed, int32_t asteroidsPerCell, Vector3 centre, float radius) {
  asteroidField = std::make_unique<AsteroidField>(*this);
  asteroidField->setSeed(static_cast<uint32_t>(seed));
  asteroidField->setAsteroidsPerCell(asteroidsPerCell);
  asteroidField->setCentre(centre);
  asteroidField->setRadius(radius);
  // Must record exactly the sphere activated below, because collectVisible passes it to moveRegion
  // as the old region.
  cameraRegion_ = {camera.position(), viewRange};
  asteroidField->activateRegion(Sphere{cameraRegion_.centre, cameraRegion_.radius});
  // An older body stays registered until the flight ends.
  fieldAsteroidBody = new FieldAsteroidBody(*this);
}

// The effects generator is seeded by one draw from the simulation's, so a battle seed fixes both,
// while later effect draws leave the simulation's sequence untouched.
void World::seedRandom(double base, uint32_t battleSeed) {
  random_.setState(battleSeed ^ kRandomSeedConstant);
  effectsRandom.setState(random_.next() ^ kRandomSeedConstant);
  clockBase_ = base;
  simTime_ = 0;
}

void World::stepOnce() {
  step(simTime_);
  audioSystem.pauseGroup(FlightSounds);
}

void World::setPaused(bool paused, double now) {
  // A repeated call must change nothing: a second pause would otherwise move pausedTime_ on.
  if (paused == paused_) return;
  if (paused) {
    pausedTime_ = static_cast<float>(now - clockBase_);
    audioSystem.pauseGroup(FlightSounds);
  } else {
    // Shifts the base by the length of the pause. With base 2, pausing at 12 stores 10; resuming
    // at 50 sets the base to 40, and the flight clock goes on from 10.
    clockBase_ = now - pausedTime_;
    audioSystem.resumeGroup(FlightSounds);
  }
  paused_ = paused;
}

void World::endFlight() {
  if (!active_) return;
  // Each destruction unlinks its own handle (and those of the objects it deletes).
  while (registryHead_) delete registryHead_->object;
  // The trees free emptied nodes only in their next update; left standing, those nodes would shape the next
  // flight's trees, and with them the order its collisions are resolved in.
  collisionTree.update();
  proximityTree.update();
  // The body was registered, so the loop above has already deleted it; only the pointer is left to
  // clear.
  fieldAsteroidBody = nullptr;
  asteroidField.reset();
  camera.mode = CameraMode::Fixed;
  camera.target.reset();
  audioSystem.pauseGroup(FlightSounds);
  active_ = false;
}

void World::advance() {
  behind_ = false;
  if (paused_) return;
  for (int stepsRun = 0;; ++stepsRun) {
    // The wall time is read again on every turn, so time spent running steps counts towards the
    // steps that are due.
    switch (nextStepDecision(simTime_, wallTime(), stepsRun)) {
      case StepDecision::Wait:
        return;
      case StepDecision::Step:
        // Polled only before the first step, so a frame with no step due polls nothing and all
        // steps of a frame share one input.
        if (stepsRun == 0) pollInput();
        simTime_ += kStepLength;
        step(simTime_);
        // A step may end the battle, which pauses the flight: what it ended stays as that step left it.
        if (paused_) return;
        break;
      case StepDecision::DropBacklog:
        // Makes the flight clock equal simTime_ again: at simTime_ 5 and wall clock 100 the base
        // becomes 95. The lost time is never simulated, and behind_ has the frame drawn at
        // simTime_.
        clockBase_ = wallClock() - simTime_;
        behind_ = true;
        return;
    }
  }
}

void World::setClock(WallClock clock) { clock_ = std::move(clock); }

void World::setStepListener(StepListener listener) { stepListener_ = std::move(listener); }

void World::setRenderStageListener(RenderStageListener listener) { renderStageListener_ = std::move(listener); }

void World::setInputBindings(InputBindings* bindings) { inputBindings_ = bindings; }

void World::pollInput() {
  // Counted even without bindings, so the count follows the frames that step.
  ++inputPolls_;
  if (!inputBindings_) return;
  InputBindings& bindings = *inputBindings_;
  bindings.update(kStepLength);
  // Following nothing and following something other than a ship both give null here, and the mouse
  // then steers nothing.
  const auto* followed = dynamic_cast<const Ship*>(camera.followedObject());
  if (!followed || !shipServices().isPlayerShip(*followed) || !bindings.mouseFlight) return;
  InputAction& yaw = bindings.findOrCreateAction("Yaw");
  InputAction& pitch = bindings.findOrCreateAction("Pitch");
  yaw.state |= AxisInput;
  pitch.state |= AxisInput;
  const MouseSteeringZones zones{settings.mouseNullZone, settings.mouseFullZone, bindings.response, bindings.invert};
  const Vector2 deflection = mouseSteeringDeflection(bindings.mousePosition(), windowSize, zones);
  // The pointer's place is held: it steers every step of the poll.
  yaw.value = strongerSteering(yaw.value, deflection.x);
  yaw.heldValue = strongerSteering(yaw.heldValue, deflection.x);
  // The mouse below the centre pitches down.
  pitch.value = strongerSteering(pitch.value, -deflection.y);
  pitch.heldValue = strongerSteering(pitch.heldValue, -deflection.y);
}

// The next handle is stored before the call, so the current object may delete itself. Passes must
// not nest: walkNext_ and walking_ are shared, and an inner pass would end the outer one early.
template <class Pass>
void World::forEachObject(Pass pass) {
  walking_ = true;
  for (ObjectHandle* handle = registryHead_; handle; handle = walkNext_) {
    walkNext_ = handle->next;
    pass(*handle->object);
  }
  walkNext_ = nullptr;
  walking_ = false;
}

// Order matters: thinking sees a freshly updated proximity tree, and the collision tree is updated
// after preStep so that collideBodies searches the state preStep left. The camera chases once
// collisions are settled.
void World::step(float time) {
  proximityTree.update();
  forEachObject([time](WorldObject& object) { object.think(time); });
  forEachObject([time](WorldObject& object) { object.preStep(time); });
  collisionTree.update();
  collideBodies(collisionTree, asteroidField.get(), kStepLength);
  forEachObject([time](WorldObject& object) { object.stepAfterCollision(time); });
  camera.smoothChase(time);
  if (stepListener_) stepListener_(time);
}

// Appending at the tail keeps creation order. If the last object creates two more during a pass,
// the first becomes walkNext_ and the second is reached through its link.
ObjectHandle* World::registerObject(WorldObject* object) {
  ObjectHandle* handle = ObjectHandle::create(object);
  handle->prev = registryTail_;
  if (registryTail_)
    registryTail_->next = handle;
  else
    registryHead_ = handle;
  registryTail_ = handle;
  // An object created during a pass is visited by it, even after the pass has passed the old tail.
  if (walking_ && !walkNext_) walkNext_ = handle;
  return handle;
}

void World::unregisterObject(ObjectHandle* handle) {
  if (!handle) return;
  // Must come before the links are cleared below. If one object deletes the next two, each removal
  // moves walkNext_ on by one and the pass resumes at the third.
  if (handle == walkNext_) walkNext_ = handle->next;
  handle->object = nullptr;
  if (handle->prev)
    handle->prev->next = handle->next;
  else
    registryHead_ = handle->next;
  if (handle->next)
    handle->next->prev = handle->prev;
  else
    registryTail_ = handle->prev;
  handle->next = handle->prev = nullptr;
  handle->release();
}

bool World::isSegmentClear(const Segment& segment, const RigidBody* ignored) {
  SphereTreeCursor cursor;
  Vector3 hitPoint;
  while (SphereTreeLeaf* leaf = collisionTree.nextLeafOnSegment(cursor, segment)) {
    // The cast relies on every leaf in the collision tree carrying a Collidable as its user
    // pointer. The tree only proposes candidates; segmentHit decides.
    Collidable* collidable = static_cast<Collidable*>(leaf->user);
    if (&collidable->body() != ignored && collidable->segmentHit(segment, hitPoint)) return false;
  }
  return !asteroidField || asteroidField->isSegmentClear(segment, simTime_);
}

void World::collectVisible() {
  // The camera comes first, since the field region, the view cone and the asteroid walk below all
  // read its pose.
  camera.update(renderTime);
  if (asteroidField) {
    const CameraRegion region{camera.position(), viewRange};
    asteroidField->moveRegion(Sphere{cameraRegion_.centre, cameraRegion_.radius}, Sphere{region.centre, region.radius});
    cameraRegion_ = region;
  }
  effectList.setView(camera.view(), viewConeHalfAngle);
  forEachObject([this](WorldObject& object) { object.collect(renderTime, effectList); });
  if (asteroidField) {
    // The far rectangle of the flight projection, which is 4:3 in every window.
    const Vector2 farHalf = viewHalfExtents(viewRange);
    asteroidField->forEachVisible(
        camera.position(), camera.orientation(), farHalf.x, farHalf.y, viewRange,
        [](FieldAsteroid& asteroid, void* data) {
          World& self = *static_cast<World*>(data);
          asteroid.collect(self.renderTime, self.effectList);
        },
        this);
  }
  // Sorted only after both the registered objects and the field asteroids have been added.
  effectList.sortTransparent();
}

void World::render() {
  // Read once and kept, because the wall clock runs on while the frame is drawn and all parts must
  // show the same moment.
  renderTime = frameRenderTime();
  const auto stageEnded = [this](const char* stage) {
    if (renderStageListener_) renderStageListener_(stage);
  };
  collectVisible();
  stageEnded("collect");
  // What the drawables draw with: nothing in render reads the World.
  DrawContext context;
  context.time = renderTime;
  context.light = environment_.lightPosition();
  context.view = camera.view();
  context.skyCubeMap = &environment_.skyCubeMap;
  context.ambientCubeMap = &environment_.ambientCubeMap;
  context.lightColor = environment_.lightColor;
  context.caps = currentCombiningCaps();

  glMatrixMode(GL_MODELVIEW);
  glLoadIdentity();
  // Has to precede the light setup: OpenGL transforms a light position by the modelview matrix
  // current when it is set.
  camera.applyView();

  // The glow image is made before the scene is drawn; the backdrop clears the whole buffer after it.
  if (settings.glow) {
    glowBuffer.beginCapture(GlowBuffer::Clear::CaptureAndLevels);
    stageEnded("glow_clear");
    effectList.drawOpaqueGlow(context);
    effectList.drawTransparentGlow(context);
    stageEnded("glow_pass");
    glowBuffer.blur();
    stageEnded("blur");
  }

  const Vector3 ambient = environment_.ambientColor;
  const float ambientModel[4] = {ambient.x, ambient.y, ambient.z, 0};
  glLightModelfv(GL_LIGHT_MODEL_AMBIENT, ambientModel);
  const Vector4 light = environment_.lightPosition();
  const float lightPosition[4] = {light.x, light.y, light.z, light.w};
  glLightfv(GL_LIGHT0, GL_POSITION, lightPosition);
  const float black[4] = {0, 0, 0, 0};
  glLightfv(GL_LIGHT0, GL_AMBIENT, black);
  const Vector3 diffuse = environment_.lightColor;
  const float lightDiffuse[4] = {diffuse.x, diffuse.y, diffuse.z, 0};
  glLightfv(GL_LIGHT0, GL_DIFFUSE, lightDiffuse);
  // The specular default of GL_LIGHT0 is white, so it has to be set to black explicitly.
  glLightfv(GL_LIGHT0, GL_SPECULAR, black);
  glEnable(GL_LIGHT0);

  environment_.draw(camera, renderTime);
  stageEnded("backdrop");
  effectList.drawOpaque(context);
  stageEnded("opaque");
  // Follows the opaque pass, so that see-through surfaces blend over what lies behind them.
  effectList.drawTransparent(context);
  stageEnded("transparent");
  camera.drawSpaceDust(renderTime);
  stageEnded("dust");
  if (settings.glow) glowBuffer.composite();
  stageEnded("composite");
}

}  // namespace karvossa
