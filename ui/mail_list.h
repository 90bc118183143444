// The PAD inbox: one row per mail with its subject and sender, read mails dimmed. The pointer and the arrows
// choose a row (the arrows give the focus away at the ends); Enter or a click opens it with the PAD sound.
// The rect grows to fit the rows at relayout. The rows are written from the profile's inbox by the screens.
#pragma once

#include <string>
#include <vector>

#include "ui/text_reveal.h"
#include "ui/widget.h"

namespace karvossa {

struct MailRow {
  std::string subject;
  std::string sender;
  bool dimmed = false;
};

class MailList : public Widget {
 public:
  MailList(int32_t commandId, const char* tooltip) : Widget(commandId, tooltip) {}

  void draw(float t) override;
  void drawGlow(float t) override;
  void relayout() override;
  bool setFocus(FocusMode mode) override;
  bool onKey(const SDL_KeyboardEvent& event) override;
  bool onMouseMotion(const SDL_MouseMotionEvent& event) override;
  bool onMouseButton(const SDL_MouseButtonEvent& event) override;

  // The rows of the inbox, the first selected.
  void setRows(std::vector<MailRow> rows);
  const std::vector<MailRow>& rows() const { return rows_; }

  int selected = 0;

 private:
  int count() const { return static_cast<int>(rows_.size()); }
  int rowAt(int y) const;

  std::vector<MailRow> rows_;
  TextReveal reveal_;
};

}  // namespace karvossa
