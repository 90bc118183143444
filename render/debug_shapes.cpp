/*
 * Draws spheres and lines in OpenGL immediate mode. Every sphere goes through drawSphere, which
 * takes its vertex runs from a small mesh cache and moves them into place with the current matrix;
 * the diagnostic draw only adds a colour per shape before using the same path.
 */
#include "render/debug_shapes.h"

#include <GL/gl.h>

#include <algorithm>
#include <array>

#include "render/sphere_mesh.h"

namespace karvossa {

std::vector<DebugSphere> debugSpheres;
std::map<uint32_t, DebugSphere> debugSphereMap;
std::vector<DebugLine> debugLines;
std::map<uint32_t, DebugLine> debugLineMap;

namespace {

constexpr int kListSphereFineness = 2;
constexpr int kMapSphereFineness = 4;

void drawColouredSphere(const DebugSphere& sphere, int fineness) {
  glColor3f(sphere.colour.x, sphere.colour.y, sphere.colour.z);
  drawSphere(sphere.centre, sphere.radius, fineness);
}

void emitLine(const DebugLine& line) {
  glColor3f(line.colour.x, line.colour.y, line.colour.z);
  glVertex3f(line.from.x, line.from.y, line.from.z);
  glVertex3f(line.to.x, line.to.y, line.to.z);
}

// The last mesh built for each fineness: the shields draw the same unit sphere twice a frame each.
const std::vector<SphereRun>& sphereMesh(float radius, int fineness) {
  struct Cached {
    float radius = 0;
    std::vector<SphereRun> runs;
  };
  // One slot per fineness, kept for the whole run. A slot remembers a single radius, so two radii
  // drawn in turn at the same fineness rebuild the mesh on every call.
  static std::array<Cached, kMaxSphereFineness + 1> cache;
  Cached& cached = cache[std::clamp(fineness, 1, kMaxSphereFineness)];
  if (cached.runs.empty() || cached.radius != radius) cached = {radius, buildSphereMesh(radius, fineness)};
  return cached.runs;
}

}  // namespace

void drawSphere(Vector3 centre, float radius, int fineness) {
  glPushMatrix();
  // The cached mesh knows no centre, so the translation lets one mesh serve spheres anywhere.
  glTranslatef(centre.x, centre.y, centre.z);
  for (const SphereRun& run : sphereMesh(radius, fineness)) {
    glBegin(run.kind == SphereRunKind::QuadStrip ? GL_QUAD_STRIP : GL_TRIANGLE_FAN);
    for (size_t i = 0; i < run.vertices.size(); ++i) {
      glNormal3f(run.normals[i].x, run.normals[i].y, run.normals[i].z);
      glVertex3f(run.vertices[i].x, run.vertices[i].y, run.vertices[i].z);
    }
    glEnd();
  }
  glPopMatrix();
}

void drawDebugShapes() {
  for (const DebugSphere& sphere : debugSpheres) drawColouredSphere(sphere, kListSphereFineness);
  for (const auto& [key, sphere] : debugSphereMap) drawColouredSphere(sphere, kMapSphereFineness);
  glDisable(GL_LINE_SMOOTH);
  glLineWidth(1);
  // Both containers share this one run, so width and smoothing are set before it: between glBegin
  // and glEnd only calls such as colour and vertex are allowed.
  glBegin(GL_LINES);
  for (const DebugLine& line : debugLines) emitLine(line);
  for (const auto& [key, line] : debugLineMap) emitLine(line);
  glEnd();
  glEnable(GL_LINE_SMOOTH);
}

}  // namespace karvossa
