// Drawing state shared by the weapon effects: additive blending and binding a texture that may be missing.
#pragma once

#include "render/resource_handle.h"
#include "render/view.h"

namespace karvossa {

struct DrawContext;

// Blend source alpha / one.
void useAdditiveBlend();
// Enables 2D texturing with the texture bound; false (texturing off) when the handle is empty.
bool bindEffectTexture(const TextureHandle& texture);
void unbindEffectTexture();
// A camera-facing quad of half size `size` around `centre`, texture (0, 0) at centre + up + right.
void emitBillboard(const View& eye, Vector3 centre, float size);

}  // namespace karvossa
