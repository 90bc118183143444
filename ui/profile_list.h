// The prisoner profiles of the profile screen: a cursor that follows the pointer and the arrows, and the
// selected profile (bold), chosen by a click or Enter and reported as a value change; a double click on the
// cursor row also reports the command. The entries are written by the profile screen.
#pragma once

#include <string>
#include <vector>

#include "ui/scroll_bar.h"
#include "ui/widget.h"

namespace karvossa {

struct ProfileEntry {
  std::string shownName;
  std::string folder;
};

class ProfileList : public Widget {
 public:
  ProfileList(int32_t commandId, const char* tooltip) : Widget(commandId, tooltip) {}

  void draw(float t) override;
  bool onKey(const SDL_KeyboardEvent& event) override;
  bool onMouseMotion(const SDL_MouseMotionEvent& event) override;
  bool onMouseButton(const SDL_MouseButtonEvent& event) override;
  // Also sets the scroll bar up for the entries: write them before placing the list.
  void setRect(const Rect& rect) override;

  int count() const { return static_cast<int>(entries.size()); }

  std::vector<ProfileEntry> entries;
  int selected = 0;
  int cursor = 0;

  const ScrollBar& scrollBar() const { return scrollBar_; }

 private:
  int lineHeight() const;
  int rowAt(int y) const;

  ScrollBar scrollBar_;
};

}  // namespace karvossa
