// "Please wait\nLoading..." in the standard font, centred in a cleared window and shown at once: at start-up
// once the fonts are read, and whenever a battle is being set up.
#pragma once

namespace karvossa {

void showLoadingScreen();

}  // namespace karvossa
