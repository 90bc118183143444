// The text of the bottom bar: the tooltip of the focused widget of the open box, else of the screen.
#pragma once

namespace karvossa {

const char* menuStatusText();

}  // namespace karvossa
