// Makes a widget's text appear as if typed: from each restart the characters (or, for lists, the rows) fade
// in from the start at a fixed speed, and in the glow pass a bright band runs with the leading edge. The
// effect shows only while enabled and running; otherwise the text is drawn plainly. Embedded by value in the
// widgets that reveal; holds no resources.
#pragma once

#include <cstdint>
#include <string_view>

#include "base/vector.h"

namespace karvossa {

class Font;

class TextReveal {
 public:
  static constexpr uint8_t kRestartPending = 1;
  static constexpr uint8_t kEnabled = 2;
  static constexpr uint8_t kRunning = 4;

  void restart() { flags_ |= kRestartPending; }
  void setEnabled(bool enabled) { flags_ = enabled ? (flags_ | kEnabled) : (flags_ & ~kEnabled); }
  // Runs the time step: a pending restart starts at t; returns the whole milliseconds since the start.
  int elapsedMs(float t);
  bool shown() const { return (flags_ & (kEnabled | kRunning)) == (kEnabled | kRunning); }
  uint8_t flags() const { return flags_; }

  void drawText(float t, Font& font, std::string_view text, Vector2i position, Vector2i corner, int flags,
                Vector3 colour = {1, 1, 1});
  void drawHaloText(bool halo, float grey, float t, Font& font, std::string_view text, Vector2i position,
                    Vector2i corner, int flags);
  void drawGlow(float t, Font& font, std::string_view text, Vector2i position, Vector2i corner, int flags,
                Vector3 colour = {0.65f, 0.7f, 0.8f});
  // The row reveal of the lists: ms is the row's own time (elapsedMs less its delay); no time step here.
  void drawLine(int ms, bool halo, float grey, Font& font, std::string_view text, Vector2i position, Vector2i corner,
                int flags) const;
  void drawLineGlow(int ms, Font& font, std::string_view text, Vector2i position, Vector2i corner, int flags) const;

 private:
  float startTime_ = 0;
  uint8_t flags_ = kRestartPending | kEnabled;
};

}  // namespace karvossa
