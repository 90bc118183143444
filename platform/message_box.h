// The modal warning box for fatal messages: a small X dialog with the caption as its title, the text, a warning
// sign and an OK button; Return, Escape, a click in the box or the window manager's close end it, and so does a
// quit request that reaches SDL meanwhile (SIGTERM, the game window closed), left queued for the main loop. It is
// transient for the owner window when there is one. The text always goes to stderr as "caption: text" as well,
// and only there when no display can be opened. Works with SDL shut down (own X connection).
#pragma once

#include <string_view>

namespace karvossa {

// Owned by the game window when SDL reports one (gameWindowId()); SDL's input grab is released first.
void showMessageBox(std::string_view text, std::string_view caption);

// Owned by the given X window; 0 for none.
void showMessageBox(std::string_view text, std::string_view caption, unsigned long ownerWindow);

}  // namespace karvossa
