#include "ui/letterbox_bar.h"

#include <GL/gl.h>

#include "render/shared_media.h"
#include "ui/menu_hooks.h"
#include "ui/ui_state.h"
#include "ui/widget_drawing.h"

namespace karvossa {

void LetterboxBar::draw(float) {
  const Vector2i screen = screenSize();
  glColor4f(0, 0, 0, 1);
  fillQuad(0, 0, screen.x, rect_.y0);
  fillQuad(0, rect_.y1, screen.x, screen.y);
  const UiState state = getUiState();
  if (state != UiState::MissionComplete && !titleImage.empty()) {
    const Vector2i size = titleImage.size();
    const int x = (screen.x - size.x) / 2;
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glColor4f(1, 1, 1, 1);
    titleImage.draw(x, 28, x + size.x, 28 + size.y);
  }
  if (state == UiState::MainMenu) {
    glColor4f(0.2f, 0.2f, 0.2f, 1);
    getFont().drawText("Version 2.1", {0, 0}, screen, AlignRight);
  }
  if (const char* status = getStatusText()) {
    glColor4f(0.8f, 0.8f, 0.8f, 1);
    getFont().drawText(status, {20, rect_.y1}, screen, WordWrap | AlignMiddle);
  }
}

}  // namespace karvossa
