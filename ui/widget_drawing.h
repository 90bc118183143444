// The flat shapes the widgets are drawn with, in UI-space coordinates of the menu overlay, untextured. Colour,
// blending and depth are the caller's unless a function says otherwise.
#pragma once

#include "base/vector.h"
#include "ui/rect.h"

namespace karvossa {

void fillQuad(float x0, float y0, float x1, float y1);
inline void fillQuad(const Rect& r) { fillQuad(r.x0, r.y0, r.x1, r.y1); }
// A quad whose top edge has one colour and bottom edge another.
void fillGradientQuad(float x0, float y0, float x1, float y1, Vector4 top, Vector4 bottom);
// A rectangle's outline in lines of the given width.
void outlineRect(float x0, float y0, float x1, float y1, float width);
inline void outlineRect(const Rect& r, float width) { outlineRect(r.x0, r.y0, r.x1, r.y1, width); }
void drawLine(float x0, float y0, float x1, float y1, float width);
// With normal alpha blending, the grey 0.5 outline of panels, lists and entries.
void drawGreyOutline(const Rect& r);

}  // namespace karvossa

namespace karvossa {

// A texture stretched over the rectangle (texture coordinates 0..1) in the current colour.
void drawTexturedQuad(unsigned textureName, float x0, float y0, float x1, float y1);

}  // namespace karvossa
