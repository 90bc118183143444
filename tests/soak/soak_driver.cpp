// The game for a long run: the program's own start-up, event dispatch, frames and shutdown, with the attract
// battle behind the first screen, for the minutes given (30 by default). Once a minute it prints the resident
// memory, the flight objects alive, the object handles held and the attract battles started so far, so growth
// over battle restarts shows. Run it from a game folder (Data, settings.cfg) under an X display; scripts/soak
// does that.
#include <SDL.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

#include "app/main_loop.h"
#include "app/program.h"
#include "app/subsystems.h"
#include "base/block_pool.h"
#include "world/object_handle.h"
#include "world/world.h"

namespace karvossa {
namespace {

long residentKilobytes() {
  std::ifstream status("/proc/self/status");
  std::string key;
  while (status >> key) {
    if (key == "VmRSS:") {
      long kilobytes = 0;
      status >> kilobytes;
      return kilobytes;
    }
    status.ignore(4096, '\n');
  }
  return -1;
}

int objectsAlive() {
  int count = 0;
  for (const ObjectHandle* handle = world.registryHead(); handle; handle = handle->next) {
    if (handle->object) ++count;
  }
  return count;
}

// Counts the flights begun: a new flight starts its clock again from 0.
class FlightCounter {
 public:
  void sample() {
    const float time = world.time();
    if (world.isActive() && (!active_ || time < lastTime_)) ++flights_;
    active_ = world.isActive();
    lastTime_ = time;
  }
  int flights() const { return flights_; }

 private:
  bool active_ = false;
  float lastTime_ = 0;
  int flights_ = 0;
};

void printSample(int minute, const FlightCounter& flights) {
  std::printf("minute %3d  resident %7ld kB  objects %5d  handles %5d  flights %3d\n", minute, residentKilobytes(),
              objectsAlive(), handlePool().liveCount(), flights.flights());
  std::fflush(stdout);
}

void runFor(std::chrono::minutes length) {
  MainLoop loop;
  FlightCounter flights;
  const auto start = std::chrono::steady_clock::now();
  int minute = 0;
  printSample(minute, flights);
  while (!loop.quitRequested()) {
    SDL_Event event;
    if (subsystems().pollEvent(event)) {
      loop.dispatch(event);
      continue;
    }
    inputSuppressed = false;
    runFrame();
    flights.sample();
    const auto elapsed = std::chrono::steady_clock::now() - start;
    if (elapsed >= std::chrono::minutes(minute + 1)) printSample(++minute, flights);
    if (elapsed >= length) break;
  }
}

}  // namespace
}  // namespace karvossa

int main(int argc, char** argv) {
  using namespace karvossa;
  const int minutes = argc > 1 ? std::atoi(argv[1]) : 30;
  Subsystems& s = subsystems();
  installAttractBattleStarter();
  connectWorld();
  s.openRunLog();
  s.addSearchRoots();
  s.startSdl();
  s.enableKeyInput();
  startUp();
  runFor(std::chrono::minutes(minutes > 0 ? minutes : 30));
  shutDown();
  s.quitVideo();
  return 0;
}
