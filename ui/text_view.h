// The scrolling rich text of mails, briefings, results and ship sheets: paragraphs (word-wrapped blocks when
// placed at x = 0, single lines elsewhere), plain or pulsing, each in its colour, and icons, revealed from the
// top down at 700 pixels a second, with a glowing band at the front in the glow pass. It takes the focus only
// when there is something to scroll. Icons are not owned.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "ui/scroll_bar.h"
#include "ui/widget.h"

namespace karvossa {

class TiledImage;

struct TextParagraph {
  std::string text;
  int x = 0;
  int y = 0;
  bool pulsing = false;
  Vector3 colour{1, 1, 1};
};

struct TextIcon {
  const TiledImage* picture = nullptr;
  int x = 0;
  int y = 0;
};

class TextView : public Widget {
 public:
  static constexpr int kEverything = 1000000000;

  TextView();

  void draw(float t) override;
  void drawGlow(float t) override;
  // Measures the content and sets the scroll bar up for it; call after filling the view.
  void relayout() override;
  bool setFocus(FocusMode mode) override;
  bool onKey(const SDL_KeyboardEvent& event) override;
  bool onMouseMotion(const SDL_MouseMotionEvent& event) override;
  bool onMouseButton(const SDL_MouseButtonEvent& event) override;

  void clear();
  void addParagraph(std::string text, int y, float r, float g, float b) { addText(std::move(text), 0, y, r, g, b); }
  void addText(std::string text, int x, int y, float r, float g, float b);
  void addPulsingText(std::string text, int x, int y, float r, float g, float b);
  // A wrapped paragraph centred vertically in the view.
  void addCentredParagraph(std::string text, float r, float g, float b);
  void addIcon(const TiledImage* picture, int x, int y) { icons_.push_back({picture, x, y}); }
  // Everything is drawn at once until the next clear.
  void showAll() { revealFlags_ = 0; }

  // How far the reveal has come at t, in pixels of content (kEverything once done).
  int revealedDepth(float t);
  // An icon's alpha for its reveal distance e (its y less the reveal depth) and the pass's far edge f.
  static float iconAlpha(int e, int f);
  const std::vector<TextParagraph>& paragraphs() const { return paragraphs_; }
  const ScrollBar& scrollBar() const { return scrollBar_; }

 private:
  static constexpr uint8_t kRestartPending = 1;
  static constexpr uint8_t kRunning = 2;

  void drawContent(float t, bool glow);

  std::vector<TextParagraph> paragraphs_;
  std::vector<TextIcon> icons_;
  ScrollBar scrollBar_;
  uint8_t revealFlags_ = kRestartPending;
  float revealStart_ = 0;
};

}  // namespace karvossa
