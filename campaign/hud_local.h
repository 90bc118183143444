// What the HUD's files share: its colours, the atlas quad and the cue.
#pragma once

#include "base/vector.h"
#include "render/resource_handle.h"

namespace karvossa {

inline constexpr Vector3 kHudFriendlyColour{0.4f, 0.5f, 0.6f};
inline constexpr Vector3 kHudCarrierColour{0, 1, 0};
inline constexpr Vector3 kHudHostileColour{1, 0, 0};
inline constexpr Vector3 kHudMineColour{1, 0.4f, 0};
inline constexpr Vector3 kHudThrottleColour{79 / 255.0f, 83 / 255.0f, 110 / 255.0f};
inline constexpr Vector3 kHudSpecialColour{124 / 255.0f, 113 / 255.0f, 107 / 255.0f};
inline constexpr Vector3 kHudHealthColour{124 / 255.0f, 5 / 255.0f, 7 / 255.0f};

// Binds the HUD atlas and enables texturing; false (texturing off) when the atlas is not loaded.
bool bindHudAtlas();
// Atlas pixels as texture coordinates.
Vector2 hudAtlasCoordinate(Vector2 pixel);
// A quad of the canvas showing the atlas pixels from one corner to the other, in the current colour.
void drawAtlasQuad(Vector2 topLeft, Vector2 bottomRight, Vector2 atlasTopLeft, Vector2 atlasBottomRight);
// A short cue at the listener, played to its end and stopped with the flight.
void playHudCue(const SoundHandle& sound);

}  // namespace karvossa
