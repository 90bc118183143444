// The flight: one global instance, `world`, built before the program body runs and destroyed at exit.
//
// The World owns the camera, the space backdrop, the collision and proximity sphere trees, the asteroid field of
// the current battle, the registry of every live flight object (a list of handles in creation order), the effect
// list, two random generators and the flight clock. The simulation runs in fixed steps of 1/30 s on its own
// clock `simTime` (World::time, float seconds since the flight began); advance() runs at most 8 steps per frame
// and drops a larger backlog (world/fixed_step.h). What the flight needs from above is handed in: the wall clock
// it keeps time on, the player's input bindings and a step listener that runs last in every step (the program
// installs the battle's update there). Every walk that affects the simulation follows the registry, that is
// creation order, never addresses. Registered objects are not deleted by the destructor: endFlight() removes them.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>

#include "base/random.h"
#include "base/vector.h"
#include "core/clock.h"
#include "render/effect_list.h"
#include "render/environment.h"
#include "world/fixed_step.h"
#include "world/flight_camera.h"
#include "world/sphere_tree.h"

namespace karvossa {

class AsteroidField;
class FieldAsteroidBody;
class InputBindings;
class RigidBody;
class WorldObject;
struct ObjectHandle;

// The sphere around the camera that keeps field cells populated.
struct CameraRegion {
  Vector3 centre;
  float radius = 0;
};

class World {
 public:
  // Also the frame time handed to the control polling.
  static constexpr float kStepLength = kFixedStepLength;
  static constexpr int kMaxStepsPerFrame = kMaxFixedStepsPerFrame;

  // Called with the new simulation time at the end of every step.
  using StepListener = std::function<void(float time)>;
  // Called as each stage of render ends, with the stage's name; for measuring a frame stage by stage.
  using RenderStageListener = std::function<void(const char* stage)>;

  World();
  ~World();
  World(const World&) = delete;
  World& operator=(const World&) = delete;

  // Starts a flight: camera at the origin, simTime 0, paused, active.
  void reset();
  void buildEnvironment();
  void clearEnvironment();
  // After a video-mode change.
  void rebuildEnvironment();
  // Replaces the asteroid field and fills the cells around the camera.
  void createAsteroidField(int32_t seed, int32_t asteroidsPerCell, Vector3 centre, float radius);
  // Seeds both generators from the battle seed and puts simulation time 0 at `clockBase` (wall-clock seconds).
  void seedRandom(double clockBase, uint32_t battleSeed);
  // One step at the current simTime, then the flight sounds are paused.
  void stepOnce();
  // `now` in wall-clock seconds.
  void setPaused(bool paused, double now);
  // Deletes every registered object, the field and the camera's target, and leaves both trees empty, so the next
  // flight starts from the same state as in a new World; nothing when no flight is active.
  void endFlight();
  // Per frame, before anything is drawn: runs the steps that are due, and none after a step that paused the flight.
  void advance();
  // Per frame while the scene is shown.
  void render();
  // The time the frame is drawn for: the paused time, simTime when the frame dropped a backlog, else the wall
  // clock (between simTime and the next step).
  float frameRenderTime() const;
  // One simulation step at `time`, the new simTime.
  void step(float time);

  // Without a clock (the default) the wall clock stands at 0.
  void setClock(WallClock clock);
  // An empty listener is allowed (the step ends with the camera).
  void setStepListener(StepListener listener);
  // Empty (the default) reports nothing.
  void setRenderStageListener(RenderStageListener listener);
  // Polled once per frame that steps, with 1/30; null (the default) polls nothing. Not owned. While the camera
  // follows the player's ship and mouse flight is on, the mouse's offset from the window centre steers Yaw and
  // Pitch too, where it pushes harder than their bindings.
  void setInputBindings(InputBindings* bindings);

  ObjectHandle* registerObject(WorldObject* object);
  // Null allowed (nothing happens).
  void unregisterObject(ObjectHandle* handle);
  // True when no body but `ignored` (null allowed) and no field asteroid blocks the segment.
  bool isSegmentClear(const Segment& segment, const RigidBody* ignored);

  float time() const { return simTime_; }
  // How many frames have polled the controls; every step of a frame sees the same poll.
  uint32_t inputPolls() const { return inputPolls_; }
  Random& random() { return random_; }
  Environment& environment() { return environment_; }

  bool isActive() const { return active_; }
  bool isPaused() const { return paused_; }
  bool isBehind() const { return behind_; }
  double clockBase() const { return clockBase_; }
  float pausedTime() const { return pausedTime_; }
  ObjectHandle* registryHead() const { return registryHead_; }
  ObjectHandle* registryTail() const { return registryTail_; }
  const CameraRegion& cameraRegion() const { return cameraRegion_; }

  // Reached directly by the flight's subsystems.
  FlightCamera camera;
  SphereTree collisionTree;
  SphereTree proximityTree;
  std::unique_ptr<AsteroidField> asteroidField;
  FieldAsteroidBody* fieldAsteroidBody = nullptr;  // registered; deleted with the flight
  EffectList effectList;
  Random effectsRandom;
  float renderTime = 0;

 private:
  // Calls `pass` on every registered object in registry order; objects created meanwhile are visited too, and
  // objects deleted meanwhile (the current one or any other) neither break nor repeat the walk.
  template <class Pass>
  void forEachObject(Pass pass);
  void pollInput();
  void collectVisible();
  double wallClock() const;
  // The flight clock: wall-clock seconds since `clockBase`.
  float wallTime() const;

  bool active_ = false;
  Environment environment_;
  CameraRegion cameraRegion_;
  double clockBase_ = 0;
  float simTime_ = 0;
  float pausedTime_ = 0;
  bool paused_ = false;
  bool behind_ = false;
  ObjectHandle* registryHead_ = nullptr;
  ObjectHandle* registryTail_ = nullptr;
  // The next handle the running pass visits; unregisterObject moves it on when it unlinks that handle.
  ObjectHandle* walkNext_ = nullptr;
  bool walking_ = false;
  Random random_;
  WallClock clock_;
  StepListener stepListener_;
  RenderStageListener renderStageListener_;
  InputBindings* inputBindings_ = nullptr;
  uint32_t inputPolls_ = 0;
};

extern World world;

}  // namespace karvossa
