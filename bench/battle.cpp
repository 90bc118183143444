// The battle as the game runs it: the program's own start-up in a 1024 x 768 window over the generated data set
// (<build>/game/Data), with the attract battle behind the first screen, flown from a fixed seed under a fixed sky
// so that runs and builds measure the same frame. Needs an X display (Xvfb is fine).
//
// BM_EnterBattle: from enterBattle to the end of the first frame (goal 0.5 s), beside BM_BareStartUp, the
// program's start-up to its first frame without a battle.
// BM_AttractStep: one World step of the attract battle, 20 s in, the battle's update included (goal 1 ms).
// BM_AttractFrame: the attract battle's scene drawn, frozen at one moment (goal 60 frames per second), beside
// BM_AttractReference, the same ships' triangles in one static vertex buffer over a plain clear; and
// BM_AttractGameFrame, the game's whole frame (steps, scene, menu and sound) while the battle runs on.
// BM_AttractFrameStages and BM_AttractReferenceStages split those two frames into their stages.
#include "campaign/battle.h"

#include <GL/gl.h>
#include <benchmark/benchmark.h>
#include <stdlib.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include "app/main_loop.h"
#include "app/program.h"
#include "app/subsystems.h"
#include "bench/bench_window.h"
#include "bench/static_triangles.h"
#include "campaign/battle_entry.h"
#include "core/clock.h"
#include "render/camera.h"
#include "render/model_render.h"
#include "ui/scene_visibility.h"
#include "world/object_handle.h"
#include "world/race.h"
#include "world/ship.h"
#include "world/ship_type.h"
#include "world/world.h"

namespace karvossa::bench {
namespace {

// A game folder of its own (the data set linked in, a 1024 x 768 window asked for), entered for the whole run.
bool enterGameFolder() {
  static const bool entered = [] {
    std::string folder = (std::filesystem::temp_directory_path() / "karvossa-bench-XXXXXX").string();
    if (mkdtemp(folder.data()) == nullptr) return false;
    std::filesystem::create_directory_symlink(KARVOSSA_GAME_DIR "/Data", folder + "/Data");
    std::ofstream(folder + "/settings.cfg")
        << "Ren.FullScreen = no\nRen.WindowedSize.x = 1024\nRen.WindowedSize.y = 768\n";
    if (chdir(folder.c_str()) != 0) return false;
    Subsystems& s = subsystems();
    connectWorld();
    s.openRunLog();
    s.addSearchRoots();
    s.startSdl();
    return true;
  }();
  return entered;
}

// Start-up with the scene shown but no battle started behind it.
void startWithoutBattle() {
  setAttractBattleStarter({[] { return true; }, [] {}});
  startUp();
  installAttractBattleStarter();
}

// The race whose sky the attract battle shows (Earth), and the seed every run flies.
constexpr size_t kAttractRace = 1;
constexpr uint32_t kFixedSeed = 20261216;

// The attract battle with a fixed seed and sky, so runs and builds compare the same frame.
void setupFixedAttract() {
  battle.setupAttract();
  battle.offer.seed = kFixedSeed;
  world.environment().setRace(races[kAttractRace].environment, kFixedSeed);
}

// The game started once for the battle benchmarks, its attract battle running.
bool gameRunning() {
  static const bool running = [] {
    if (!enterGameFolder()) return false;
    startWithoutBattle();
    setupFixedAttract();
    enterBattle(true);
    runFrame();
    return true;
  }();
  return running;
}

void finishGameFrame() {
  glFinish();
  SDL_GL_SwapBuffers();
}

// Runs the attract battle on the bench's own clock, one step per call.
class SteppedBattle {
 public:
  SteppedBattle() {
    world.setClock([this] { return now_; });
    now_ = world.clockBase() + world.time();
  }
  ~SteppedBattle() { world.setClock(secondsSinceStart); }
  void step() {
    now_ = world.clockBase() + world.time() + 1.5 * World::kStepLength;
    world.advance();
  }

 private:
  double now_ = 0;
};

void freshAttractBattle(float seconds) {
  endBattle();
  setupFixedAttract();
  enterBattle(true);
  SteppedBattle stepped;
  while (world.time() < seconds) stepped.step();
}

void BM_BareStartUp(benchmark::State& state) {
  if (!enterGameFolder()) {
    state.SkipWithError("no game folder");
    return;
  }
  for (auto _ : state) {
    startWithoutBattle();
    runFrame();
    glFinish();
    state.PauseTiming();
    shutDown();
    state.ResumeTiming();
  }
}
BENCHMARK(BM_BareStartUp)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5)->Repetitions(3);

void BM_EnterBattle(benchmark::State& state) {
  if (!gameRunning()) {
    state.SkipWithError("no OpenGL window (is DISPLAY set?)");
    return;
  }
  for (auto _ : state) {
    state.PauseTiming();
    endBattle();
    setupFixedAttract();
    state.ResumeTiming();
    enterBattle(true);
    runFrame();
    glFinish();
  }
}
BENCHMARK(BM_EnterBattle)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5)->Repetitions(3);

int objectsAlive() {
  int count = 0;
  for (const ObjectHandle* handle = world.registryHead(); handle; handle = handle->next)
    count += handle->object != nullptr;
  return count;
}

void BM_AttractStep(benchmark::State& state) {
  if (!gameRunning()) {
    state.SkipWithError("no OpenGL window (is DISPLAY set?)");
    return;
  }
  freshAttractBattle(20);
  SteppedBattle stepped;
  for (auto _ : state) stepped.step();
  state.counters["objects"] = objectsAlive();
}
BENCHMARK(BM_AttractStep)->Unit(benchmark::kMicrosecond)->MinTime(2)->Repetitions(5)->ReportAggregatesOnly(true);

// The attract battle 20 s in, paused there: at its simulation time, so the frozen frame does not depend on how long
// the 20 s took to fly.
void frozenAttractBattle() {
  freshAttractBattle(20);
  world.setPaused(true, world.clockBase() + world.time());
}

void BM_AttractFrame(benchmark::State& state) {
  if (!gameRunning()) {
    state.SkipWithError("no OpenGL window (is DISPLAY set?)");
    return;
  }
  frozenAttractBattle();
  for (auto _ : state) {
    world.render();
    finishGameFrame();
  }
  countFrames(state);
  state.counters["objects"] = objectsAlive();
  // Builds compare their pictures of the frozen frame through this file (raw RGB, bottom row first).
  if (const char* path = getenv("KARVOSSA_BENCH_FRAME")) {
    world.render();
    glFinish();
    std::vector<char> rgb(1024 * 768 * 3);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, 1024, 768, GL_RGB, GL_UNSIGNED_BYTE, rgb.data());
    std::ofstream(path, std::ios::binary).write(rgb.data(), static_cast<std::streamsize>(rgb.size()));
  }
}
BENCHMARK(BM_AttractFrame)->Apply(measuredRuns);

// Adds each stage's time, ended by glFinish, to its named total; reported per frame in milliseconds.
class StageTimes {
 public:
  void start() { last_ = std::chrono::steady_clock::now(); }
  void end(const char* stage) {
    glFinish();
    const auto now = std::chrono::steady_clock::now();
    auto found = std::find_if(totals_.begin(), totals_.end(), [&](const auto& total) { return total.first == stage; });
    if (found == totals_.end()) found = totals_.insert(totals_.end(), {stage, 0.0});
    found->second += std::chrono::duration<double, std::milli>(now - last_).count();
    last_ = now;
  }
  void report(benchmark::State& state) const {
    for (const auto& [stage, total] : totals_)
      state.counters[stage + "_ms"] = total / static_cast<double>(state.iterations());
  }

 private:
  std::vector<std::pair<std::string, double>> totals_;
  std::chrono::steady_clock::time_point last_;
};

// The frozen frame of BM_AttractFrame with a glFinish after each stage, so each stage's drawing counts where
// it is issued (the whole frame is measured without them).
void BM_AttractFrameStages(benchmark::State& state) {
  if (!gameRunning()) {
    state.SkipWithError("no OpenGL window (is DISPLAY set?)");
    return;
  }
  frozenAttractBattle();
  StageTimes times;
  world.setRenderStageListener([&](const char* stage) { times.end(stage); });
  for (auto _ : state) {
    times.start();
    world.render();
    SDL_GL_SwapBuffers();
    times.end("swap");
  }
  world.setRenderStageListener({});
  times.report(state);
}
BENCHMARK(BM_AttractFrameStages)->Apply(measuredRuns);

// Every ship of the frozen battle at the level its distance from the camera chooses.
void addShips(StaticTriangles& triangles) {
  const Vector3 eye = world.camera.position();
  for (const ObjectHandle* handle = world.registryHead(); handle; handle = handle->next) {
    const auto* ship = dynamic_cast<const Ship*>(handle->object);
    if (!ship || !ship->type().model) continue;
    const Model& model = *ship->type().model;
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    world.camera.applyView();
    glMultMatrixf(Matrix4::fromRotationTranslation(ship->orientation(), ship->position()).m);
    const Vector3 centre = ship->type().shape ? ship->type().shape->centreOfMass() : Vector3();
    glTranslatef(-centre.x, -centre.y, -centre.z);
    triangles.add(model.levels[chooseLevel(model.levels, lengthSquared(eye - ship->position()), lodFactor)]);
  }
  glLoadIdentity();
}

// The frozen attract battle's ships in one static vertex buffer; false, with the run skipped, without vertex buffers.
bool uploadReference(benchmark::State& state, StaticTriangles& reference) {
  if (!gameRunning() || glCaps.glGenBuffersARB == nullptr) {
    state.SkipWithError("no OpenGL window with vertex buffers (is DISPLAY set?)");
    return false;
  }
  frozenAttractBattle();
  world.render();
  addShips(reference);
  reference.upload();
  return true;
}

void BM_AttractReference(benchmark::State& state) {
  StaticTriangles reference;
  if (!uploadReference(state, reference)) return;
  for (auto _ : state) {
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    reference.draw();
    finishGameFrame();
  }
  countFrames(state);
  state.counters["triangles"] = reference.triangleCount();
}
BENCHMARK(BM_AttractReference)->Apply(measuredRuns);

// The reference split as BM_AttractFrameStages splits the frame.
void BM_AttractReferenceStages(benchmark::State& state) {
  StaticTriangles reference;
  if (!uploadReference(state, reference)) return;
  StageTimes times;
  for (auto _ : state) {
    times.start();
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    times.end("clear");
    reference.draw();
    times.end("ships");
    SDL_GL_SwapBuffers();
    times.end("swap");
  }
  times.report(state);
}
BENCHMARK(BM_AttractReferenceStages)->Apply(measuredRuns);

void BM_AttractGameFrame(benchmark::State& state) {
  if (!gameRunning()) {
    state.SkipWithError("no OpenGL window (is DISPLAY set?)");
    return;
  }
  frozenAttractBattle();
  world.setPaused(false, secondsSinceStart());
  for (auto _ : state) runFrame();
  countFrames(state);
}
BENCHMARK(BM_AttractGameFrame)->Apply(measuredRuns);

}  // namespace
}  // namespace karvossa::bench
