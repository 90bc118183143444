// The program body and its two fixed sequences: start-up brings every subsystem up in order, shutdown takes
// them down again. Main thread only.
#pragma once

#include <string>

namespace karvossa {

inline constexpr char kVersionText[] = " 2.1";

// The program body: 0 for a normal end and for a second copy; a non-zero status after a fatal error
// (out of memory, SDLException) or when the profile could not be saved at the end; other exceptions abort after
// their message box.
int run();

void startUp();
// False when the active profile could not be saved.
bool shutDown();

// Logs "caption: text" as an error line, then shows the modal warning box until the user closes it.
void showWarningBox(const std::string& text, const std::string& caption);

}  // namespace karvossa
