/*
 * Checks that SDLException takes its own copy of SDL's error text when constructed, so neither a
 * later SDL error nor copying the exception changes it.
 */
#include "core/exception.h"

#include <SDL.h>
#include <gtest/gtest.h>

namespace karvossa {
namespace {

TEST(SDLExceptionTest, WhatIsTheMessageAloneAndTheSdlTextIsKeptBesideIt) {
  SDL_SetError("No available video device");
  const SDLException thrown("Failed SDL initialization");
  SDL_SetError("a later error");
  const SDLException copy = thrown;
  EXPECT_STREQ(copy.what(), "Failed SDL initialization");
  EXPECT_EQ(copy.sdlError(), "No available video device");
}

}  // namespace
}  // namespace karvossa
