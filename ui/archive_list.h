// The PAD archive's title list: a cursor the arrows and the pointer move, and the selected entry (whose text
// the screen shows), chosen by Enter or a click with the PAD sound. Rows are typed in one after another and
// scroll with the list's bar. The titles are the archive's, written by the archive screen.
#pragma once

#include <string>
#include <vector>

#include "ui/scroll_bar.h"
#include "ui/text_reveal.h"
#include "ui/widget.h"

namespace karvossa {

class ArchiveList : public Widget {
 public:
  static constexpr int kNoSelection = -999;

  explicit ArchiveList(int32_t commandId) : Widget(commandId, "") {}

  void draw(float t) override;
  void drawGlow(float t) override;
  void relayout() override;
  bool onKey(const SDL_KeyboardEvent& event) override;
  bool onMouseMotion(const SDL_MouseMotionEvent& event) override;
  bool onMouseButton(const SDL_MouseButtonEvent& event) override;

  std::vector<std::string> titles;

  int selected() const { return selected_; }
  int cursor() const { return cursor_; }
  const ScrollBar& scrollBar() const { return scrollBar_; }

 private:
  int count() const { return static_cast<int>(titles.size()); }
  int lineHeight() const;
  int rowAt(int y) const;
  void choose(int row);
  void drawRows(float t, bool glow);

  int selected_ = kNoSelection;
  int cursor_ = 0;
  ScrollBar scrollBar_;
  TextReveal reveal_;
};

}  // namespace karvossa
