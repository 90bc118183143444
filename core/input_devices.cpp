/*
 * Implements the Joystick and InputDevices interfaces with SDL's polling calls. sdlInputDevices
 * hands out one shared object, and keyDown looks into the key array that readKeyboard fetched, so
 * readKeyboard has to run first.
 */
#include "core/input_devices.h"

#include <SDL.h>

#include <algorithm>

namespace karvossa {
namespace {

// Owns the SDL handle it is given and closes it when destroyed.
class SdlJoystick : public Joystick {
 public:
  explicit SdlJoystick(SDL_Joystick* joystick) : joystick_(joystick) {}
  ~SdlJoystick() override { SDL_JoystickClose(joystick_); }

  int axisCount() const override { return SDL_JoystickNumAxes(joystick_); }
  int ballCount() const override { return SDL_JoystickNumBalls(joystick_); }
  int hatCount() const override { return SDL_JoystickNumHats(joystick_); }
  int buttonCount() const override { return SDL_JoystickNumButtons(joystick_); }
  int16_t axis(int index) const override { return SDL_JoystickGetAxis(joystick_, index); }
  Vector2i takeBallMotion(int index) override {
    // The zeros stand when SDL has no motion to give for this ball.
    int dx = 0, dy = 0;
    SDL_JoystickGetBall(joystick_, index, &dx, &dy);
    return {dx, dy};
  }
  uint8_t hat(int index) const override { return SDL_JoystickGetHat(joystick_, index); }
  bool button(int index) const override { return SDL_JoystickGetButton(joystick_, index) != 0; }

 private:
  SDL_Joystick* joystick_;
};

class SdlInputDevices : public InputDevices {
 public:
  // Until the first readKeyboard keyCount_ is 0, so the range check fails before the null keys_ is
  // touched.
  bool keyDown(int32_t key) const override { return key >= 0 && key < keyCount_ && keys_[key] != 0; }
  // The array belongs to SDL and is never freed here.
  void readKeyboard() override { keys_ = SDL_GetKeyState(&keyCount_); }
  MouseState readMouse() override {
    MouseState state;
    // SDL counts this motion from the previous call, so an extra call takes motion away from the
    // next one.
    state.buttons = SDL_GetRelativeMouseState(&state.motion.x, &state.motion.y);
    return state;
  }
  Vector2i mousePosition() const override {
    Vector2i position;
    SDL_GetMouseState(&position.x, &position.y);
    return position;
  }
  int windowWidth() const override {
    const SDL_Surface* surface = SDL_GetVideoSurface();
    // Without a video surface the width is 1, so callers can divide by it.
    return surface ? std::max(surface->w, 1) : 1;
  }
  int joystickCount() const override { return SDL_NumJoysticks(); }
  std::unique_ptr<Joystick> openJoystick(int index) override {
    SDL_Joystick* joystick = SDL_JoystickOpen(index);
    // A failed open stops here, so SdlJoystick never holds a null handle.
    if (!joystick) return nullptr;
    return std::make_unique<SdlJoystick>(joystick);
  }

 private:
  const uint8_t* keys_ = nullptr;
  int keyCount_ = 0;
};

}  // namespace

InputDevices& sdlInputDevices() {
  static SdlInputDevices devices;
  return devices;
}

}  // namespace karvossa
