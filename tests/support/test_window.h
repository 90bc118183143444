// The one OpenGL window of a drawing test program: SDL video started and a double-buffered window with 24 depth
// bits opened, at the first call only; later calls do nothing. Fails the calling test when SDL refuses.
#pragma once

namespace karvossa::testing {

void openTestWindowOnce(int width, int height);

}  // namespace karvossa::testing
