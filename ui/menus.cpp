/*
 * Routes key and mouse events to the widget list that takes input, and draws the menu frame with
 * its title cards and fades. Outside the Idle phase no event reaches a widget: Escape or a mouse
 * press only steps the phase. In Idle the focused widget is asked first, and what it declines may
 * move the focus or go back. Drawing also drives time, since phases end inside drawMenus. A widget
 * may rebuild the screen while it handles an event, so the mouse handlers compare screen
 * generations before going on.
 */
#include "ui/menus.h"

#include <GL/gl.h>

#include "core/settings.h"
#include "platform/held_keys.h"
#include "render/gl_caps.h"
#include "render/glow_buffer.h"
#include "render/shared_media.h"
#include "ui/binding_capture.h"
#include "ui/menu_background.h"
#include "ui/menu_hooks.h"
#include "ui/menu_layout.h"
#include "ui/menu_message_box.h"
#include "ui/pad_screens.h"
#include "ui/slide_show.h"
#include "ui/ui_state.h"
#include "ui/widget_set.h"

namespace karvossa {

namespace {

constexpr int32_t kBackCommand = 1;

// Set by invalidateMenuLayout and cleared by the next drawMenus, so several size changes between
// two frames cost one rebuild.
bool layoutDirty = false;

// The list that takes input: the open box's, else the screen's.
struct Routing {
  // Both members refer to the globals, so a Routing passed by value still moves the real focus. It
  // does not follow a box that opens or closes after it was made.
  std::vector<Widget*>& list;
  int& index;

  Widget* focused() const {
    if (index < 0 || index >= static_cast<int>(list.size()) || !list[index]->focused()) return nullptr;
    return list[index];
  }
  // Only takes the focus from the old widget; the caller must give it to the new one.
  void moveFocusTo(int newIndex) {
    if (Widget* old = focused()) old->setFocus(FocusMode::Lose);
    index = newIndex;
  }
};

Routing routing() {
  if (messageBoxKind != MessageBoxKind::None) return {messageBoxWidgets, messageBoxFocus};
  return {activeWidgets, focusIndex};
}

bool boxOpen() { return messageBoxKind != MessageBoxKind::None; }

// The record with its position moved from window pixels into the UI space.
template <typename Record>
Record inUiSpace(Record record) {
  // A window size of zero falls back to the UI space, which avoids a division by zero and leaves
  // positions unchanged. In a window twice as wide as the UI space, x 500 becomes 250.
  const Vector2i window = windowSize.x > 0 && windowSize.y > 0 ? windowSize : uiSpace;
  record.x = static_cast<Uint16>(record.x * uiSpace.x / window.x);
  record.y = static_cast<Uint16>(record.y * uiSpace.y / window.y);
  return record;
}

// The focus does not wrap out of the profile list or around the profile buttons.
bool swallowedOnProfileSelect(SDLKey key, const Widget* focused) {
  if (getUiState() != UiState::ProfileSelect || boxOpen() || focused == nullptr) return false;
  if (focused == &profileList) return key == SDLK_LEFT;
  if (focused == &newProfileButton) return key == SDLK_DOWN || key == SDLK_RIGHT;
  if (focused == &selectProfileButton) return key == SDLK_UP;
  return false;
}

// Tries each other widget in turn, wrapping at the ends, until one accepts the focus; if none
// does, nothing changes. Adding size keeps the remainder from going negative: from 0 backwards
// among 5 widgets, (0 - 1 + 5) % 5 is 4. The list must not be empty, as size is the divisor.
void stepFocus(Routing r, int direction) {
  const int size = static_cast<int>(r.list.size());
  const int start = r.index >= 0 && r.index < size ? r.index : 0;
  for (int i = (start + direction + size) % size; i != start; i = (i + direction + size) % size) {
    // The new widget accepts before the old one loses the focus, so a refusal leaves the old one
    // as it was.
    if (r.list[i]->setFocus(FocusMode::Step)) {
      if (r.list[start]->focused() && start != i) r.list[start]->setFocus(FocusMode::Lose);
      r.index = i;
      return;
    }
  }
}

// Typing on the new-profile screen always reaches the name, whatever has the focus.
bool typedIntoName(const SDL_KeyboardEvent& key) {
  if (getUiState() != UiState::NewProfile || boxOpen() || nameEntry.focused()) return false;
  // The focus moves only if the name took the key, so a key it declines still reaches the Escape
  // test in onMenuKeyDown.
  if (!nameEntry.onKey(key)) return false;
  Routing r = routing();
  for (int i = 0; i < static_cast<int>(r.list.size()); ++i) {
    if (r.list[i] != &nameEntry) continue;
    r.moveFocusTo(i);
    nameEntry.setFocus(FocusMode::Restore);
  }
  return true;
}

void drawWidgets(const std::vector<Widget*>& widgets, int index, float t) {
  // A widget may change the screen while it draws (the story ends): draw from a copy.
  const std::vector<Widget*> snapshot = widgets;
  // The focused widget is held back and drawn last, so that its neighbours cannot cover it.
  const Widget* focused =
      index >= 0 && index < static_cast<int>(snapshot.size()) && snapshot[index]->focused() ? snapshot[index] : nullptr;
  auto drawOne = [t](Widget* widget) {
    glPushAttrib(GL_ENABLE_BIT);
    widget->draw(t);
    glPopAttrib();
  };
  for (Widget* widget : snapshot) {
    if (widget != focused) drawOne(widget);
  }
  if (focused != nullptr) drawOne(const_cast<Widget*>(focused));
}

void fullScreenQuad() {
  glBegin(GL_QUADS);
  glVertex2i(0, 0);
  glVertex2i(uiSpace.x, 0);
  glVertex2i(uiSpace.x, uiSpace.y);
  glVertex2i(0, uiSpace.y);
  glEnd();
}

// Multiplies the frame by a: 1 leaves it, 0 is black.
void multiplyFrame(float a) {
  glDisable(GL_TEXTURE_2D);
  glEnable(GL_BLEND);
  // The source colour counts for nothing and the frame is scaled by the source alpha: with a at
  // 0.25, a pixel of 0.8 becomes 0.2.
  glBlendFunc(GL_ZERO, GL_SRC_ALPHA);
  glColor4f(0, 0, 0, a);
  fullScreenQuad();
  glDisable(GL_BLEND);
}

void drawBackgroundInGrey(float grey) {
  glEnable(GL_TEXTURE_2D);
  glColor4f(grey, grey, grey, 1);
  drawMenuBackground();
  glDisable(GL_TEXTURE_2D);
}

// The seconds are the length of the next phase, counted from now, because startFlowPhase takes an
// end time.
void nextPhaseAfter(float t, FlowPhase next, double seconds) {
  if (t > phaseEndTime()) startFlowPhase(next, t + seconds);
}

// The title cards and background fades, which draw nothing else; false in every other phase.
bool drawPhaseScreen(float t) {
  const double end = phaseEndTime();
  switch (getFlowPhase()) {
    case FlowPhase::ReviveFade: {
      glClear(GL_COLOR_BUFFER_BIT);
      glDisable(GL_TEXTURE_2D);
      // This fade runs after the phase's end time, not before it: grey is 1 at the end, 0.5 a
      // second later and 0 after two. Earlier values lie above 1 and are clamped to white.
      const float grey = 1 - static_cast<float>(t - end) * 0.5f;
      glColor4f(grey, grey, grey, 1);
      fullScreenQuad();
      if (t > end + 2) startFlowPhase(FlowPhase::BackgroundFadeIn, t + 0.5);
      return true;
    }
    case FlowPhase::Title:
      glClear(GL_COLOR_BUFFER_BIT);
      glColor4f(1, 1, 1, 1);
      standardFont.drawText(titleText, {0, 0}, uiSpace, AlignCentre | AlignMiddle);
      nextPhaseAfter(t, FlowPhase::BackgroundFadeIn, 0.5);
      return true;
    case FlowPhase::BackgroundFadeIn:
      // Covers the half second the phase is given: 0.5 s left gives black, 0.25 s gives 0.5 and
      // none gives full brightness.
      drawBackgroundInGrey(1 - static_cast<float>(end - t) * 2);
      nextPhaseAfter(t, FlowPhase::BackgroundHold, 1);
      return true;
    case FlowPhase::BackgroundHold:
      drawBackgroundInGrey(1);
      nextPhaseAfter(t, FlowPhase::BackgroundDim, 0.5);
      return true;
    case FlowPhase::BackgroundDim:
      // Falls from 1 with half a second left to 0.5 at the end, the level drawScreenBackground
      // uses, so the menu appears without a jump in brightness.
      drawBackgroundInGrey(static_cast<float>(end - t) + 0.5f);
      if (t > end) startFlowPhase(FlowPhase::Idle, end);
      return true;
    default:
      return false;
  }
}

// The fraction of the frame a fade leaves; none outside the fades.
bool fadeLevel(float t, float& level) {
  const float left = static_cast<float>(phaseEndTime() - t);
  switch (getFlowPhase()) {
    case FlowPhase::NextWeekFade:
    case FlowPhase::LaunchFade:
    case FlowPhase::StartFade:
    case FlowPhase::ResultsFade:
    case FlowPhase::QuitFade:
      // Darkens over the last half second: 0.25 s left gives 0.5. With more time left the level
      // exceeds 1, and clamping leaves the frame unchanged.
      level = 2 * left;
      return true;
    case FlowPhase::MenuFadeIn:
      level = 1 - 2 * left;
      return true;
    case FlowPhase::ExitFade:
      level = left / 0.3f;
      return true;
    default:
      return false;
  }
}

bool glowPassWanted() {
  return settings.glow && menuBackgroundPicture() != MenuPicture::None && getUiState() != UiState::ControlsReference;
}

// Must be called with the overlay open, and leaves it open again; the overlay is closed around the
// capture and the blur. Only the screen's widgets take part, not those of a box.
void drawGlowPass(float t) {
  endOverlay2D();
  glowBuffer.beginCapture();
  beginOverlay2D(uiSpace.x, uiSpace.y);
  const std::vector<Widget*> snapshot = activeWidgets;
  for (Widget* widget : snapshot) {
    glPushAttrib(GL_ENABLE_BIT);
    widget->drawGlow(t);
    glPopAttrib();
  }
  endOverlay2D();
  glowBuffer.blur();
  beginOverlay2D(uiSpace.x, uiSpace.y);
}

void drawScreenBackground() {
  if (!menuBackgroundLoaded()) return;
  if (getUiState() == UiState::ControlsReference) {
    glDisable(GL_TEXTURE_2D);
    multiplyFrame(0.5f);
    // multiplyFrame has just switched blending off. The blend then adds the picture's colour in
    // full and dims the frame beneath by the picture's alpha.
    glEnable(GL_BLEND);
    glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    drawBackgroundInGrey(1);
    glDisable(GL_BLEND);
    return;
  }
  drawBackgroundInGrey(0.5f);
}

// Building the story or the loss screen again would start the show or the revive fade over: those two only lay
// their widgets out again.
void rebuildForNewWindowSize() {
  const UiState state = getUiState();
  if (state == UiState::Story || state == UiState::MissionFailed) {
    for (Widget* widget : activeWidgets) widget->relayout();
    return;
  }
  rebuildUiState();
}

}  // namespace

void onMenuKeyDown(const SDL_Event& event) {
  const SDL_KeyboardEvent& key = event.key;
  const SDLKey sym = key.keysym.sym;
  // A held key moves through lists and text and types; it never activates, chooses or goes back.
  if (isKeyRepeat(key) &&
      (sym == SDLK_ESCAPE || sym == SDLK_RETURN || sym == SDLK_KP_ENTER || Widget::isEnterKey(key))) {
    return;
  }
  if (getFlowPhase() != FlowPhase::Idle) {
    if (sym == SDLK_ESCAPE) stepFlowPhase();
    return;
  }
  // From here on, each step sees the key only if the ones before it declined it.
  Routing r = routing();
  if (swallowedOnProfileSelect(sym, r.focused())) return;
  if (Widget* focused = r.focused(); focused != nullptr && focused->onKey(key)) return;
  if (sym == SDLK_UP || sym == SDLK_LEFT || sym == SDLK_DOWN || sym == SDLK_RIGHT) {
    // The list is stepped as a single line whatever the layout on screen: Up and Left go back,
    // Down and Right go forward. The test for an empty list keeps stepFocus from dividing by zero.
    if (!r.list.empty()) stepFocus(r, sym == SDLK_UP || sym == SDLK_LEFT ? -1 : 1);
    return;
  }
  if (typedIntoName(key)) return;
  if (sym == SDLK_ESCAPE) onUiCommand(kBackCommand);
}

bool onMenuMouseMotion(const SDL_Event& event) {
  if (getFlowPhase() != FlowPhase::Idle) return false;
  const SDL_MouseMotionEvent moved = inUiSpace(event.motion);
  // Taking the motion here keeps the pointer from moving the focus while a binding is captured.
  if (isCapturingBinding()) return true;
  const uint32_t generation = screenGeneration();
  Routing r = routing();
  Widget* focused = r.focused();
  if (focused != nullptr && focused->onMouseMotion(moved)) return true;
  // A widget may rebuild the screen: go through a copy and stop once it changed.
  const std::vector<Widget*> snapshot = r.list;
  bool consumed = false;
  for (int i = 0; i < static_cast<int>(snapshot.size()); ++i) {
    Widget* widget = snapshot[i];
    if (widget == focused) continue;
    // The call stands before the ||, so each widget reached gets the motion even when an earlier
    // one has consumed it.
    consumed = widget->onMouseMotion(moved) || consumed;
    if (screenGeneration() != generation) return true;
    if (widget->containsPoint(moved.x, moved.y) && widget->setFocus(FocusMode::Restore)) {
      if (focused != nullptr) focused->setFocus(FocusMode::Lose);
      r.index = i;
      return true;
    }
  }
  return consumed;
}

bool onMenuMouseButton(const SDL_Event& event) {
  const bool press = event.button.state == SDL_PRESSED;
  if (getFlowPhase() != FlowPhase::Idle) {
    if (press) {
      stepFlowPhase();
      // The press was the phase's: the second press of a double click must not act on what the phase revealed.
      noteScreenRebuilt();
    }
    return false;
  }
  const SDL_MouseButtonEvent button = inUiSpace(event.button);
  const uint32_t generation = screenGeneration();
  Routing r = routing();
  Widget* focused = r.focused();
  // A widget may change the screen and still return false; going on would let the same press act
  // on the new screen's widgets.
  if (focused != nullptr && (focused->onMouseButton(button) || screenGeneration() != generation)) return true;
  // A release goes to the focused widget alone and never moves the focus.
  if (!press) return false;
  for (int i = 0; i < static_cast<int>(r.list.size()); ++i) {
    Widget* widget = r.list[i];
    if (widget == focused || !widget->containsPoint(button.x, button.y)) continue;
    if (!widget->setFocus(FocusMode::Restore)) continue;
    if (focused != nullptr) focused->setFocus(FocusMode::Lose);
    // The index is stored before the widget acts, because the action may rebuild the list and set
    // a new focus. One press thus both focuses and activates.
    r.index = i;
    widget->onMouseButton(button);
    return true;
  }
  return false;
}

void drawMenus(float t) {
  Widget::updatePulseTint(t);
  if (layoutDirty) {
    // Cleared before the rebuild, so a request made during it is kept for the next frame.
    layoutDirty = false;
    rebuildForNewWindowSize();
  }
  glPushAttrib(GL_ENABLE_BIT | GL_COLOR_BUFFER_BIT);
  glDisable(GL_LIGHTING);
  glDisable(GL_CULL_FACE);
  beginOverlay2D(uiSpace.x, uiSpace.y);
  if (!drawPhaseScreen(t)) {
    const bool glow = glowPassWanted();
    if (glow) drawGlowPass(t);
    drawScreenBackground();
    drawWidgets(activeWidgets, focusIndex, t);
    if (glow) glowBuffer.composite();
    // Drawn after the glow is composited, so the glow of the screen does not spill over the box.
    drawWidgets(messageBoxWidgets, messageBoxFocus, t);
    float level = 1;
    if (fadeLevel(t, level)) {
      multiplyFrame(level);
      // The phase steps only after its last frame has been dimmed; the fade covers an open box
      // too.
      if (t >= phaseEndTime()) stepFlowPhase();
    }
  }
  endOverlay2D();
  glPopAttrib();
}

void invalidateMenuLayout() { layoutDirty = true; }

void releaseMenuImages() {
  forgetMenuBackground();
  for (TiledImage& picture : missionPictures) picture.forget();
}

void releaseMenus() {
  releaseMenuBackground();
  for (TiledImage& picture : missionPictures) picture.release();
  slideShow.releaseMedia();
}

}  // namespace karvossa
