// The frame of the PAD device: a tinted panel with a flickering brightness, two pairs of scan bands rolling
// down, the page title in bold (the part shared with the last title shown plainly, the changed end typed in),
// separator lines, and the column heads of the inbox and the divider of the archive.
#pragma once

#include <string>

#include "base/random.h"
#include "ui/panel.h"
#include "ui/text_reveal.h"

namespace karvossa {

class PadFrame : public Panel {
 public:
  PadFrame();

  void draw(float t) override;
  void drawGlow(float t) override;

  void setTitle(std::string_view text);
  const std::string& title() const { return title_; }
  const std::string& subTitle() const { return subTitle_; }

 private:
  // The brightness of this frame's bands: 1, or a random 0.5..1 in the half second before a flicker.
  float flickerBrightness(float t);
  void drawScanBand(float y, float height, float alpha) const;
  void drawDarkeningLine(float x0, float y0, float x1, float y1) const;

  std::string title_;
  std::string subTitle_;
  int subTitleOffset_ = 0;
  Random random_;
  float nextFlicker_ = 0;
  TextReveal reveal_;
};

}  // namespace karvossa
