/*
 * Draws the reference sheet at fixed positions on one canvas: a framed panel, then the flight
 * actions on the left, and the mouse and the fixed keys on the right. The words come from
 * describeControls() and fixedKeys(), and the shapes from signed distances that coverage() turns
 * into soft edges. Later strokes lie on top of earlier ones, so the panel has to come first.
 */
#include "tools/datakit/content/controls_picture.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <string>

#include "tools/datakit/content/control_captions.h"
#include "tools/datakit/content/default_controls.h"
#include "tools/datakit/content/picture_text.h"

namespace karvossa {

namespace {

constexpr Vector3 kTint{0.44f, 0.53f, 0.89f};
constexpr Vector3 kHeading{0.86f, 0.89f, 0.96f};
constexpr Vector3 kText{0.8f, 0.83f, 0.9f};
constexpr Vector3 kMuted{0.55f, 0.6f, 0.7f};

// Signed distance to a rounded rectangle, negative inside.
float roundedBoxDistance(Vector2 p, float x0, float y0, float x1, float y1, float radius) {
  // Measured from the box shrunk by the radius; negative means within it on that axis.
  const float qx = std::fabs(p.x - (x0 + x1) / 2) - ((x1 - x0) / 2 - radius);
  const float qy = std::fabs(p.y - (y0 + y1) / 2) - ((y1 - y0) / 2 - radius);
  const float outside = std::hypot(std::max(qx, 0.0f), std::max(qy, 0.0f));
  // The first term handles points beyond the shrunk box, including the round corners, the second
  // those inside. In a box of 20 by 10 with radius 4, the centre has qx = -6 and qy = -1, which
  // gives -1 - 4 = -5: five pixels from the nearest side.
  return outside + std::min(std::max(qx, qy), 0.0f) - radius;
}

// A rounded box filled, then outlined when an outline opacity is given.
void paintBox(Canvas& canvas, float x0, float y0, float x1, float y1, float radius, Vector3 fill, float fillOpacity,
              Vector3 outline, float outlineOpacity) {
  // The margin of 2 pixels leaves room for the soft edge and the outer half of the outline.
  for (int y = static_cast<int>(y0) - 2; y <= static_cast<int>(y1) + 2; ++y) {
    for (int x = static_cast<int>(x0) - 2; x <= static_cast<int>(x1) + 2; ++x) {
      const Vector2 p(static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f);
      const float d = roundedBoxDistance(p, x0, y0, x1, y1, radius);
      canvas.paint(x, y, fill, coverage(d) * fillOpacity);
      // Taking the absolute distance less 0.75 leaves a band 1.5 pixels wide, centred on the edge.
      if (outlineOpacity > 0) canvas.paint(x, y, outline, coverage(std::fabs(d) - 0.75f) * outlineOpacity);
    }
  }
}

void paintLine(Canvas& canvas, Vector2 a, Vector2 b, Vector3 colour, float opacity) {
  for (int y = static_cast<int>(std::min(a.y, b.y)) - 2; y <= static_cast<int>(std::max(a.y, b.y)) + 2; ++y) {
    for (int x = static_cast<int>(std::min(a.x, b.x)) - 2; x <= static_cast<int>(std::max(a.x, b.x)) + 2; ++x) {
      const Vector2 p(static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f);
      // A half width of 0.6 makes the line about 1.2 pixels thick.
      canvas.paint(x, y, colour, coverage(segmentDistance(p, a, b) - 0.6f) * opacity);
    }
  }
}

// Keeps the canvas together with its four text sizes, so the painting functions pass one object
// around. The references it hands out are valid as long as the sheet lives.
class ReferenceSheet {
 public:
  ReferenceSheet()
      : canvas_(1024, 768),
        title_(kBoldFacePath, 28),
        heading_(kBoldFacePath, 15),
        body_(kRegularFacePath, 15),
        small_(kRegularFacePath, 13) {}

  Canvas& canvas() { return canvas_; }

  // A key cap with its name; returns the x after it.
  int keyCap(const std::string& name, int x, int baseline) {
    // The 16 are a margin of 8 on each side, which is why the text starts at x + 8.
    const int width = small_.width(name) + 16;
    paintBox(canvas_, static_cast<float>(x), static_cast<float>(baseline - 16), static_cast<float>(x + width),
             static_cast<float>(baseline + 6), 4, {0.1f, 0.12f, 0.18f}, 0.92f, {0.5f, 0.57f, 0.75f}, 0.9f);
    small_.paint(canvas_, name, x + 8, baseline, {0.95f, 0.96f, 1});
    return x + width;
  }

  // Key caps separated by a small gap; returns the x after the last.
  int keyCaps(const std::vector<std::string>& names, int x, int baseline) {
    // The gap goes between caps but not after the last, so the result is the true right edge; an
    // empty list returns x unchanged.
    for (size_t i = 0; i < names.size(); ++i) x = keyCap(names[i], x, baseline) + (i + 1 < names.size() ? 6 : 0);
    return x;
  }

  void heading(std::string_view text, int x, int y) { heading_.paint(canvas_, text, x, y, {0.5f, 0.6f, 0.98f}); }

  PictureText& title() { return title_; }
  PictureText& body() { return body_; }
  PictureText& small() { return small_; }

 private:
  Canvas canvas_;
  PictureText title_;
  PictureText heading_;
  PictureText body_;
  PictureText small_;
};

// What each mouse part does in the table: button number to the action's caption.
std::map<int32_t, std::string> mouseButtonUses(const ControlsFile& controls, const std::vector<ControlLine>& lines) {
  std::map<int32_t, std::string> uses;
  for (size_t i = 0; i < controls.actions.size(); ++i) {
    for (const InputBinding& binding : controls.actions[i].bindings) {
      // lines[i] belongs to actions[i] because describeControls() adds one line per action in
      // table order. Where several actions share a button, the first in the table is shown.
      if (binding.device == DeviceType::MouseButton && uses.count(binding.index) == 0)
        uses[binding.index] = lines[i].caption;
    }
  }
  return uses;
}

void paintMouse(ReferenceSheet& sheet, const ControlsFile& controls, const std::vector<ControlLine>& lines) {
  Canvas& canvas = sheet.canvas();
  constexpr float x0 = 648, y0 = 262, x1 = 708, y1 = 372;
  paintBox(canvas, x0, y0, x1, y1, 28, {0.12f, 0.14f, 0.19f}, 0.95f, {0.62f, 0.68f, 0.82f}, 1);
  paintLine(canvas, {x0 + 2, 304}, {x1 - 2, 304}, {0.62f, 0.68f, 0.82f}, 1);
  paintLine(canvas, {678, y0 + 1}, {678, 304}, {0.62f, 0.68f, 0.82f}, 1);
  paintBox(canvas, 674, 274, 682, 294, 3, {0.5f, 0.56f, 0.7f}, 1, {0.8f, 0.84f, 0.94f}, 0.8f);

  const std::map<int32_t, std::string> uses = mouseButtonUses(controls, lines);
  const auto use = [&](int32_t button) {
    const auto found = uses.find(button);
    return found == uses.end() ? std::string("Not bound") : found->second;
  };
  struct Callout {
    Vector2 from;
    const char* part;
    std::string effect;
  };
  // Each starting point lies within the part of the drawn mouse that it names, so these move with
  // the outline above.
  const Callout callouts[] = {
      {{662, 282}, "Left button", use(SDL_BUTTON_LEFT)},
      {{678, 284}, "Wheel", use(SDL_BUTTON_WHEELUP)},
      {{696, 290}, "Right button", use(SDL_BUTTON_RIGHT)},
      {{690, 350}, "Move", controls.mouseFlight ? "Steer: turn and pitch" : "Not used in flight"},
  };
  int y = 262;
  for (const Callout& callout : callouts) {
    paintLine(canvas, callout.from, {742, static_cast<float>(y + 6)}, kMuted, 0.8f);
    sheet.small().paint(canvas, callout.part, 750, y + 2, kMuted);
    sheet.body().paint(canvas, callout.effect, 750, y + 20, kText);
    // Four callouts 44 apart put the last text at 414, clear of the next heading at 460.
    y += 44;
  }
}

}  // namespace

Picture paintControlsReference(const ControlsFile& controls) {
  ReferenceSheet sheet;
  Canvas& canvas = sheet.canvas();
  paintBox(canvas, 96, 124, 928, 644, 10, {0.015f, 0.02f, 0.035f}, 0.84f, kTint, 0.85f);
  sheet.title().paint(canvas, "CONTROLS", 128, 170, kHeading);
  sheet.small().paint(canvas,
                      "The default bindings of a new prisoner. Every flight control can be changed in Settings.", 128,
                      194, kMuted);
  paintLine(canvas, {128, 208}, {896, 208}, kTint, 0.5f);

  const std::vector<ControlLine> lines = describeControls(controls);
  sheet.heading("FLIGHT", 128, 240);
  // Rows are 30 apart and the panel ends at 644, so 13 actions fit, the last at 632. A longer
  // table would run out of the frame.
  int baseline = 272;
  for (const ControlLine& line : lines) {
    sheet.body().paint(canvas, line.caption, 128, baseline, kText);
    int x = sheet.keyCaps(line.forward, 330, baseline);
    // Plain actions have no opposite direction and get neither the slash nor a second group.
    if (!line.back.empty()) {
      sheet.body().paint(canvas, "/", x + 7, baseline, kMuted);
      sheet.keyCaps(line.back, x + 22, baseline);
    }
    baseline += 30;
  }

  sheet.heading("MOUSE", 640, 240);
  paintMouse(sheet, controls, lines);

  sheet.heading("ALWAYS", 640, 460);
  baseline = 492;
  for (const FixedKey& key : fixedKeys()) {
    // Effects start at 720, so a cap has to stay narrower than 80 pixels, margins included.
    sheet.keyCap(key.key, 640, baseline);
    sheet.body().paint(canvas, key.effect, 720, baseline, kText);
    baseline += 30;
  }
  return canvas.premultiplied();
}

// Paints the default table, so the picture does not follow bindings that a player has changed.
void addControlsReference(DataSet& dataSet) {
  dataSet.add("Images/Menu/Controls.png", encodePng(paintControlsReference(defaultControls())));
}

}  // namespace karvossa
