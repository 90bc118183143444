// Numbered screenshots of the frame being drawn, saved as 24-bit BMP files in the working directory.
#pragma once

#include <SDL.h>

#include <string>
#include <vector>

namespace karvossa {

// "ScreenShot" + one more than the highest number among the names that start with "screenshot" and end in
// ".bmp" (letter case ignored; a name without digits right after "screenshot" counts as 0, and a number
// beyond 64 bits as the largest 64-bit one) + ".bmp".
std::string nextScreenshotName(const std::vector<std::string>& existingNames);
// The same over the entries of the working directory.
std::string nextScreenshotName();

// Reads the frame being drawn over windowSize and saves it with saveScreenshot. A surface that cannot be created
// logs a warning and saves nothing.
void takeScreenshot();
// Saves the picture under nextScreenshotName(), whole or not at all: a file that cannot be written whole logs a
// warning and leaves no file of that name.
void saveScreenshot(SDL_Surface* picture);

}  // namespace karvossa
