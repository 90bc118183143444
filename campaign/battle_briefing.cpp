/*
 * Schedules four radio lines for the start of a battle, chosen by the briefing stage.
 * queueBriefing hands them all to the HUD at once with absolute times, so the pauses between the
 * lines come only from the offsets set here.
 */
#include <array>
#include <string>

#include "campaign/battle.h"
#include "campaign/hud.h"
#include "campaign/warden.h"

namespace karvossa {
namespace {

constexpr float kBriefingDelay = 3;
constexpr float kLineDuration = 5;

// lines[i] is due at offsets[i], counted from the first line. Both arrays have to be filled to
// four, as a missing text would still be queued, empty.
struct Briefing {
  std::array<std::string, 4> lines;
  std::array<float, 4> offsets;
};

// Stage 0 is the first mission, stage 1 the second; every later stage hears the last briefing.
Briefing briefingFor(int stage) {
  const std::string warden = kWardenSurname;
  if (stage == 0) {
    return {{"This is Warden " + warden + ".\nQuit daydreaming and listen up.",
             "Right now you're launching from the Varorove.  Soon the autopilot will end, and you'll be free to fly.",
             "Be prepared- your enemy is not a small fighter.\nSmall cruisers are tough, but work together and you "
             "should win.",
             "Press the 'escape' key if you've forgotten your controls.  Now, get out there and fight."},
            {0, 5.5f, 11, 16.5f}};
  }
  if (stage == 1) {
    return {{"This is Warden " + warden + " again.",
             "Welcome to your second mission.  This time you have some Zurozaver ships to fight.",
             "Take note that larger enemies are slower than your little craft.  Focus on getting your speed right, "
             "and avoid crashing.",
             "This mission, try boosting more as well.  Now, quit looking useless and take out those enemies."},
            {0, 5.5f, 11, 16.5f}};
  }
  // The last offset leaves a longer pause: the third line ends at 11 + 5 = 16 and the fourth waits
  // until 22, against a gap of 0.5 between the others.
  return {{warden + " here- pay attention my flying scumbags.",
           "This time we're giving you an advanced fighter.  You'll need it- we're throwing you into a medium sized "
           "battle.",
           "Use its special ability to ram the enemy ships.\nI doubt you can do it, but if you fight hard you might "
           "make top pilot.",
           "No more baby lessons, you're on your own."},
          {0, 5.5f, 11, 22}};
}

}  // namespace

void Battle::queueBriefing(float startTime, int stage) {
  if (stage == -1) return;
  const Briefing briefing = briefingFor(stage);
  // With startTime 100 the first line comes at 103 and the second at 108.5.
  const float first = startTime + kBriefingDelay;
  for (size_t i = 0; i < briefing.lines.size(); ++i) {
    hud.queueRadioMessage(briefing.lines[i], first + briefing.offsets[i], kLineDuration);
  }
}

}  // namespace karvossa
