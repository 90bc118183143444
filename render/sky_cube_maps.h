// The two small reflection cube maps of a backdrop, made of additive glow discs around the viewer: the sky
// map (the light and three faint washes) and the ambient map (four soft patches of the light's colour).
#pragma once

#include "base/vector.h"
#include "render/texture.h"

namespace karvossa {

// Both render 128 x 128 faces through a render target (an area of the back buffer without framebuffers).
void renderSkyCubeMap(Texture& cubeMap, Vector3 lightColor, Vector3 lightDirection, Vector3 washColor,
                      Vector3 greyWashColor);
void renderAmbientCubeMap(Texture& cubeMap, Vector3 lightColor);

// A flat disc at -p facing p with radius `size`, fading from `color` at its centre to black at its rim.
void drawGlowSphere(Vector3 p, Vector3 color, float size);

}  // namespace karvossa
