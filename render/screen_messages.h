// The on-screen copies of error and warning lines, drawn in the top-left corner over everything else.
#pragma once

namespace karvossa {

// Expires the messages at time t (seconds), then draws the rest in white with the standard font, oldest
// first, one below the other.
void drawScreenMessages(float t);

}  // namespace karvossa
