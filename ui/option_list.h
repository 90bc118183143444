// The reply choices of a message box: word-wrapped items stacked in a list that grows to fit them. The
// pointer or the arrows choose one, highlighted while focused; Enter or a left press reports the command.
#pragma once

#include <string>
#include <vector>

#include "ui/widget.h"

namespace karvossa {

struct OptionItem {
  std::string text;
  int height = 0;  // set by relayout
};

class OptionList : public Widget {
 public:
  explicit OptionList(int32_t commandId) : Widget(commandId, "") {}

  void draw(float t) override;
  void relayout() override;
  bool setFocus(FocusMode mode) override;
  bool onKey(const SDL_KeyboardEvent& event) override;
  bool onMouseMotion(const SDL_MouseMotionEvent& event) override;
  bool onMouseButton(const SDL_MouseButtonEvent& event) override;

  void addItem(std::string text) { items_.push_back({std::move(text), 0}); }
  void clear() {
    items_.clear();
    selected = 0;
  }
  const std::vector<OptionItem>& items() const { return items_; }

  int selected = 0;

 private:
  std::vector<OptionItem> items_;
};

}  // namespace karvossa
