#include "tests/support/test_window.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>

#include "base/leak_check_pause.h"

namespace karvossa::testing {

void openTestWindowOnce(int width, int height) {
  static bool opened = false;
  if (opened) {
    // A test that opened and closed a window of its own took this one with it, in a run of picked tests.
    if (SDL_GetVideoSurface() != nullptr) return;
    std::fprintf(stderr,
                 "An earlier test of this process closed the drawing tests' window: each test needs a process of its "
                 "own (ctest runs them so).\n");
    std::exit(1);
  }
  opened = true;
  const LeakCheckPause libraryStartUp;
  ASSERT_EQ(SDL_Init(SDL_INIT_VIDEO | SDL_INIT_NOPARACHUTE), 0) << SDL_GetError();
  std::atexit(SDL_Quit);
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
  ASSERT_NE(SDL_SetVideoMode(width, height, 0, SDL_OPENGL), nullptr) << SDL_GetError();
}

}  // namespace karvossa::testing
