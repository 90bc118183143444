// A settings row with a drop-down list at the label column: a box showing the chosen item and an arrow;
// Enter or a click opens a list of at most ten rows (with a scroll bar beyond that) below the box, kept on
// the screen. While open, the arrows and a click on a row choose; Escape, a press elsewhere on the row and
// the loss of focus bring back the choice the list had when it opened (reported when that changes the choice
// shown), and Enter reports a change.
#pragma once

#include <string>
#include <vector>

#include "ui/scroll_bar.h"
#include "ui/widget.h"

namespace karvossa {

struct DropDownItem {
  std::string text;
  int value = 0;
};

class DropDownList : public Widget {
 public:
  DropDownList(int32_t commandId, const char* caption, const char* tooltip)
      : Widget(commandId, tooltip), caption_(caption) {}

  void draw(float t) override;
  void relayout() override;
  bool setFocus(FocusMode mode) override;
  bool onKey(const SDL_KeyboardEvent& event) override;
  bool onMouseMotion(const SDL_MouseMotionEvent& event) override;
  bool onMouseButton(const SDL_MouseButtonEvent& event) override;

  void addItem(std::string text, int value);
  void clear();
  // Clamped to the items (0 while there are none); reports the change. On an open list the choice at
  // opening stays, so that cancelling brings it back.
  void select(int index);
  void selectByText(std::string_view text);
  int selectedIndex() const { return selected_; }
  const std::vector<DropDownItem>& items() const { return items_; }
  bool isOpen() const { return open_; }
  int choiceAtOpening() const { return choiceAtOpening_; }
  // Where the open list lies (computed on first need).
  Rect listRect();
  const ScrollBar& scrollBar() const { return scrollBar_; }

 private:
  Rect boxRect() const;
  void setOpen(bool open);
  void cancel();
  void restoreChoiceAtOpening();

  std::vector<DropDownItem> items_;
  int selected_ = 0;
  int choiceAtOpening_ = 0;
  bool open_ = false;
  int listWidth_ = 0;
  int listHeight_ = 0;
  ScrollBar scrollBar_;
  const char* caption_;
};

}  // namespace karvossa
