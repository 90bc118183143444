// The program's side of the game window: opening it (a machine that cannot run the game is told so and the
// program ends) and everything a new window size touches across the subsystems.
#pragma once

namespace karvossa {

// Opens the window from the settings, then handles its size. Ends the process with status 255 after the
// warning box when the window cannot be opened or the driver lacks a required feature.
void openGameWindow();

// Viewport and projection, the render parameters, the glow buffer, the cursor and the menu layout for a new
// window size.
void handleResize(int width, int height);

}  // namespace karvossa
