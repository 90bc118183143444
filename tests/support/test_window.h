// The one OpenGL window of a drawing test program: SDL video started and a double-buffered window with 24 depth
// bits opened, at the first call only; later calls do nothing. Fails the calling test when SDL refuses. When an
// earlier test of the process has closed it, the program stops and says that each test needs a process of its own.
#pragma once

namespace karvossa::testing {

void openTestWindowOnce(int width, int height);

}  // namespace karvossa::testing
