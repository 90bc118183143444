// The in-flight head-up display: markers, warnings, notices, the launch countdown and radio messages.
#pragma once

namespace karvossa {

class RigidBody;

class Hud {
 public:
  // Clears markers, warnings, timers and the message queue.
  void reset();
  // The full HUD for the frame.
  void draw(float t);
  // Countdown beeps and radio messages, drawn in every view.
  void drawOverlay(float t);
  // True once the launch end time has passed.
  bool launchOver() const;
  void showNotice(const char* text);
  // The ship the camera follows is lost: a white flash from time - 0.1, then black.
  void setBlackoutTime(float time);
  void setAutopilotEnd(float time);
  void warnEnginesPowering(RigidBody* body, float until);
};

extern Hud hud;

}  // namespace karvossa
