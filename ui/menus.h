// The menus' share of the event loop and the frame: input while a menu is shown, the control-binding capture
// (which sees key, mouse-button and joystick events before anything else), drawing and layout.
#pragma once

#include <SDL.h>

namespace karvossa {

// Every key reaches the menus only (never the flight's keys); only Escape skips a fade or title. A held key's
// repeat (platform/held_keys.h) moves and types but never activates: Enter and Escape repeats are dropped.
void onMenuKeyDown(const SDL_Event& event);
// The mouse handlers return true when the event was taken; positions are in window pixels.
bool onMenuMouseMotion(const SDL_Event& event);
// Also receives the double click, as an SDL_USEREVENT with the button and position of the second press.
bool onMenuMouseButton(const SDL_Event& event);

// True when a control binding is being captured and the event was taken for it (Escape cancels a capture).
bool onBindingCaptureEvent(const SDL_Event& event);

void drawMenus(float t);
// The next drawMenus lays the screen out again for the window size.
void invalidateMenuLayout();
// Forgets the menu pictures once a video-mode change has replaced the context, deleting none of the old
// context's names; they load again when next needed.
void releaseMenuImages();
// At shutdown, while the window and the audio device are still open: frees every picture the menus hold and
// the story's texts, music and sounds.
void releaseMenus();

}  // namespace karvossa
