// The pieces the painted space scenes share (story slides, mission pictures): a nebula sky with stars, lit
// planets made from the backdrop's planet surfaces, ship hulls of the four races in silhouette with light from
// above, engine flames, tracers, beams, explosions and people. Ship outlines face +x, about 100 units long.
#pragma once

#include <cstdint>
#include <vector>

#include "base/vector.h"
#include "tools/datakit/content/painted_scene.h"

namespace karvossa {

void paintSky(PaintedScene& scene, uint32_t seed, Vector3 nebulaA, Vector3 nebulaB, float nebulaAmount, int starCount);
// The surface of backdrop planet `number` on a disc, lit from `light` (a screen direction), with an atmosphere.
// Turned shows the far side of the backdrop picture (its features mirrored to the other limb).
void paintLitPlanet(PaintedScene& scene, Vector2 centre, float radius, int number, Vector2 light, Vector3 atmosphere,
                    bool turned = false);
// A hull filled in `colour`, lit from above, with panel lines and a rim of light along its top edge; hulls over
// 120 pixels long show a row of ports lit in `ports`.
void paintHull(PaintedScene& scene, const std::vector<Vector2>& outline, Vector3 colour, uint32_t seed,
               Vector3 ports = {0.9f, 0.75f, 0.45f});
void paintEngine(PaintedScene& scene, Vector2 at, float size, Vector3 colour);
void paintTracer(PaintedScene& scene, Vector2 from, Vector2 to, Vector3 colour);
void paintBeam(PaintedScene& scene, Vector2 from, Vector2 to, float width, Vector3 colour);
// A fireball; with sparks, streaks of debris fly from it.
void paintExplosion(PaintedScene& scene, Vector2 centre, float radius, uint32_t seed, bool sparks = true);
// A rock of dark grey-brown, lumpy, lit from the upper left.
void paintAsteroid(PaintedScene& scene, Vector2 centre, float radius, uint32_t seed);
// A warp portal: a swirling ring of light around a dark eye.
void paintPortal(PaintedScene& scene, Vector2 centre, Vector2 radii, Vector3 colour, uint32_t seed);
// A standing person in silhouette, feet at `feet`, `height` pixels tall.
void paintFigure(PaintedScene& scene, Vector2 feet, float height, Vector3 colour, float lean = 0);

enum class HullKind { EarthFighter, EarthCruiser, Carrier, RizoRar, Duzevadod, Zurozaver, Pirate };
std::vector<Vector2> hullOutline(HullKind kind);
// Where the engines of an outline sit, in the outline's units.
std::vector<Vector2> engineMounts(HullKind kind);

// One ship placed in a scene: outline, hull colour and engine flames.
struct ShipPlacement {
  HullKind kind;
  Vector2 position;
  float scale;
  bool facingLeft = false;
};
void paintShip(PaintedScene& scene, const ShipPlacement& ship, Vector3 colour, Vector3 engineColour, uint32_t seed);

}  // namespace karvossa
