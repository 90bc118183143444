// The base of every menu and PAD element: a rectangle of the 1024 x 768 UI space that draws itself, may hold
// the keyboard focus and reacts to key and mouse records (mouse positions already in UI space; a double click
// arrives as a press relabelled SDL_USEREVENT, a held key's repeat as a key-down relabelled kKeyRepeat).
// Widgets are global objects owned by the widget set; the screens place them, route events to them and keep at
// most one focused. An activated widget reports its command id to onUiCommand, a changed value to
// onWidgetValueChanged; a disabled one reports nothing.
#pragma once

#include <SDL.h>

#include <cstdint>
#include <string_view>

#include "base/vector.h"
#include "ui/rect.h"

namespace karvossa {

class Font;

enum class FocusMode : int { Lose = 0, Restore = 1, First = 2, Step = 3 };

// Colour of widget text drawn in the glow pass.
inline constexpr Vector3 glowTextColor{0.65f, 0.7f, 0.8f};
// Text inset of the PAD frame and the inbox.
inline constexpr Vector2i textMargin{14, 11};

class Widget {
 public:
  Widget(int32_t commandId, const char* tooltip);
  virtual void draw(float t);
  virtual void drawGlow(float t);
  virtual ~Widget();
  // When the widget's screen is entered, before the focus is given.
  virtual void relayout();
  // False when refused; then nothing changed.
  virtual bool setFocus(FocusMode mode);
  virtual void setEnabled(bool enabled);
  // Each returns true when the widget took the event.
  virtual bool onKey(const SDL_KeyboardEvent& event);
  virtual bool onMouseMotion(const SDL_MouseMotionEvent& event);
  virtual bool onMouseButton(const SDL_MouseButtonEvent& event);
  virtual Rect getRect() const;
  virtual void setRect(const Rect& rect);
  virtual Font& getFont() const;

  Widget(const Widget&) = delete;
  Widget& operator=(const Widget&) = delete;

  bool containsPoint(int x, int y) const { return getRect().contains(x, y); }
  // Return or keypad Enter, told by the translated character (13 or 10).
  static bool isEnterKey(const SDL_KeyboardEvent& event);
  void activate();
  void notifyValueChanged();
  static void playClickSound();
  static void playPadSound();

  // The tint halo 1 pixel above and below when asked, then the text in white (grey 0.5 when disabled).
  void drawHaloText(Font& font, std::string_view text, Vector2i position, bool halo, Vector2i corner, int flags) const {
    drawHaloTextInGrey(font, text, position, halo, enabled_ ? 1.0f : 0.5f, corner, flags);
  }
  static void drawHaloTextInGrey(Font& font, std::string_view text, Vector2i position, bool halo, float grey,
                                 Vector2i corner, int flags);
  void drawCaption(std::string_view text, Vector2i position, bool halo, Vector2i corner, int flags) const {
    drawHaloText(getFont(), text, position, halo, corner, flags);
  }
  // A settings row's caption, vertically centred on the row, with the halo while focused.
  void drawRowCaption(std::string_view caption) const;

  static Vector3 tintColor() { return kTint; }
  static Vector3 pulseTintColor() { return pulseTint_; }
  // Once per menu frame: the pulsing tint for the time t.
  static void updatePulseTint(float t);
  static constexpr int labelColumn() { return 200; }
  static constexpr Vector2i screenSize() { return {1024, 768}; }

  bool focused() const { return focused_; }
  bool enabled() const { return enabled_; }
  int32_t commandId() const { return commandId_; }
  const char* tooltip() const { return tooltip_; }

 protected:
  static constexpr Vector3 kTint{0.44f, 0.53f, 0.89f};

  bool focused_ = false;
  bool enabled_;
  int32_t commandId_;
  Rect rect_;
  const char* tooltip_;

 private:
  static Vector3 pulseTint_;
};

}  // namespace karvossa
