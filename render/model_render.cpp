// Model drawing: the per-group dispatch, the glow passes and the three static display lists per level. The
// paths themselves are in the files that model_render_local.h joins.
#include "render/model_render.h"

#include "core/settings.h"
#include "render/gl_caps.h"
#include "render/model_render_local.h"
#include "render/render_parameters.h"

namespace karvossa {

namespace {

using namespace model_draw;

// bindBumpUnits takes the front of the tangent basis and the bump coordinates without checking, so
// a group lacking either must be drawn unbumped.
bool bumpUsable(const ModelGroup& group) {
  return group.material->hasBumpMap() && !group.tangentBasis.empty() &&
         !group.texCoords[ModelGroup::kBumpCoordinates].empty();
}

void drawGroup(const DrawContext& context, ModelGroup& group, bool bump) {
  // Leaves before any GL state is touched, so there is nothing to undo.
  if (group.primitive == 0 || group.vertexCount == 0) return;
  // A request for bump mapping falls back to the plain paths when the group lacks the data.
  bump = bump && bumpUsable(group);
  setVertexArray(group);
  lockArrays(group);
  if (bump) {
    // Rewrites the light vectors inside the group for this draw, which is why the group isn't
    // const. The bump paths then read them as texture coordinates.
    computeLightVectors(group, context.light);
    // The dot product supplies light 0's contribution, so leaving the light on would count it
    // twice.
    glDisable(GL_LIGHT0);
    // Reflection layers generate their coordinates from the normals; with light 0 off they light nothing.
    setNormalArray(group, true);
  } else {
    // An earlier bumped group leaves light 0 off, so the plain paths turn it back on.
    glEnable(GL_LIGHT0);
  }
  const Material& m = *group.material;
  const CombiningCaps& caps = context.caps;
  switch (chooseGroupPath(bump, secondLayer(m).type != LayerAbsent, caps)) {
    case GroupPath::Layer:
      drawLayer(context, group, baseLayer(m), true);
      break;
    case GroupPath::TwoPassLayer:
      drawTwoPassLayers(context, group);
      break;
    case GroupPath::Combine:
      drawCombine(context, group);
      break;
    case GroupPath::RegisterCombiners:
      drawRegisterCombiners(context, group);
      break;
    case GroupPath::BumpCrossbar:
      drawBumpCrossbar(context, group, caps);
      break;
    case GroupPath::BumpSingleRegisterCombiners:
      drawBumpSingleRegisterCombiners(context, group, caps);
      break;
    case GroupPath::BumpCombine:
      drawBumpCombine(context, group, caps);
      break;
    case GroupPath::BumpRegisterCombiners:
      drawBumpRegisterCombiners(context, group, caps);
      break;
  }
  if (bump) setNormalArray(group, false);
  unlockArrays();
  glDisableClientState(GL_VERTEX_ARRAY);
}

void drawGroupGlow(const DrawContext& context, const ModelGroup& group) {
  if (group.primitive == 0 || group.vertexCount == 0) return;
  const MaterialLayer& glow = glowLayer(*group.material);
  setVertexArray(group);
  lockArrays(group);
  if (glow.hasAlphaTexture) {
    // The destination factor is zero, so the glow replaces the frame and isn't added to it. A
    // colour of 0.8 with alpha 0.25 writes 0.2 with the blend flag, or 0.6 without it.
    BlendPass blend(glow.blend ? GL_SRC_ALPHA : GL_ONE_MINUS_SRC_ALPHA, GL_ZERO);
    drawLayer(context, group, glow, true);
  } else {
    drawLayer(context, group, glow, true);
  }
  unlockArrays();
  glDisableClientState(GL_VERTEX_ARRAY);
}

// Used for whole-level lists. A default context is enough because static layers need no time, and
// withColor is false so that callList can set one colour for the whole list.
void drawGroupStatic(const ModelGroup& group, const MaterialLayer& layer) {
  if (group.primitive == 0 || group.vertexCount == 0) return;
  setVertexArray(group);
  drawLayer(DrawContext(), group, layer, false);
  glDisableClientState(GL_VERTEX_ARRAY);
}

// The comparison is exact: a layer at 0.999 must keep its own colour and can't join a list that
// records none.
bool isWhite(Vector3 c) { return c.x == 1 && c.y == 1 && c.z == 1; }
bool isBlack(Vector3 c) { return c.x == 0 && c.y == 0 && c.z == 0; }

// The whole level is one white list of base layers when every group is plain enough.
bool wholeLevelBase(const ModelMesh& level, bool bumpGroups) {
  // One group that doesn't qualify sends the whole level to group-by-group recording.
  for (const ModelGroup& group : level.groups) {
    const Material& m = *group.material;
    const MaterialLayer& base = baseLayer(m);
    if (m.hasBumpMap() != bumpGroups || !isStatic(base) || !isWhite(base.color) || secondLayer(m).type != LayerAbsent) {
      return false;
    }
  }
  // An empty level gets no list, so its name stays 0 and callList skips it.
  return !level.groups.empty();
}

// Requires black in every group, matching the one colour drawGlow hands to callList.
bool wholeLevelGlow(const ModelMesh& level) {
  for (const ModelGroup& group : level.groups) {
    const MaterialLayer& glow = glowLayer(*group.material);
    if (!isStatic(glow) || !isBlack(glow.color)) return false;
  }
  return !level.groups.empty();
}

// Records list `index` of a level from the groups `wanted` accepts, creating the name at the first group.
template <typename Draw, typename Wanted>
void recordList(ModelMesh& level, int index, Wanted wanted, Draw draw) {
  // A reference, so the new name is stored in the level. It must be 0 on entry, or glNewList would
  // be skipped and the groups drawn straight to the frame.
  uint32_t& list = level.displayLists[index];
  for (ModelGroup& group : level.groups) {
    if (!wanted(group)) continue;
    if (list == 0) {
      list = glGenLists(1);
      glNewList(list, GL_COMPILE);
    }
    // The array contents are copied into the list while it compiles, so later changes to the
    // vertex data don't reach it.
    draw(group);
    // Lets the draw methods skip the group, which would otherwise be drawn twice.
    group.inList[index] = true;
  }
  if (list != 0) glEndList();
}

// bumpGroups selects the groups with or without a bump map. Both kinds are recorded without bump
// mapping, so the list of bump-mapped groups suits just the draws where bump is off.
void compileBaseList(const DrawContext& context, ModelMesh& level, int index, bool bumpGroups) {
  if (wholeLevelBase(level, bumpGroups)) {
    level.wholeLevel[index] = true;
    const GLuint list = glGenLists(1);
    level.displayLists[index] = list;
    glNewList(list, GL_COMPILE);
    // drawGroupStatic doesn't set light 0 as drawGroup does, and a bumped group drawn earlier may
    // have left it off.
    glEnable(GL_LIGHT0);
    for (ModelGroup& group : level.groups) {
      drawGroupStatic(group, baseLayer(*group.material));
      group.inList[index] = true;
    }
    glEndList();
    return;
  }
  recordList(
      level, index,
      [&](const ModelGroup& g) {
        const Material& m = *g.material;
        return m.hasBumpMap() == bumpGroups && isStatic(baseLayer(m)) && isStatic(secondLayer(m));
      },
      [&](ModelGroup& g) { drawGroup(context, g, false); });
}

void compileGlowList(const DrawContext& context, ModelMesh& level) {
  if (wholeLevelGlow(level)) {
    level.wholeLevel[2] = true;
    const GLuint list = glGenLists(1);
    level.displayLists[2] = list;
    glNewList(list, GL_COMPILE);
    for (ModelGroup& group : level.groups) {
      drawGroupStatic(group, glowLayer(*group.material));
      group.inList[2] = true;
    }
    glEndList();
    return;
  }
  recordList(
      level, 2,
      [](const ModelGroup& g) {
        const MaterialLayer& glow = glowLayer(*g.material);
        // Pulsing, reflecting or scrolling glow changes from frame to frame and would be frozen in
        // a list.
        return glow.type == LayerUnlit && glow.animationMode == 0;
      },
      [&](ModelGroup& g) { drawGroupGlow(context, g); });
}

void callList(const ModelMesh& level, int index, Vector3 wholeColor) {
  if (level.displayLists[index] == 0) return;
  // Lists recorded group by group set their own colours; a whole-level list takes the current one.
  if (level.wholeLevel[index]) setColor(wholeColor);
  glCallList(level.displayLists[index]);
}

// Returns null for a model without levels, where chooseLevel gives -1.
const ModelMesh* levelFor(const Model& model, float distanceSquared) {
  const int index = chooseLevel(model.levels, distanceSquared, lodFactor);
  return index < 0 ? nullptr : &model.levels[index];
}

}  // namespace

void Model::draw(const DrawContext& context, float distanceSquared) {
  if (levels.empty()) return;
  // Bump mapping is used within a distance proportional to the model's size. Comparing squares
  // avoids a root: a ratio of 10 and a radius of 2 reach 20, so 400 is tested against the squared
  // distance.
  const float reach = bumpRatio * boundingRadius;
  const bool bump = settings.bump && reach * reach > distanceSquared;
  // The index can't be -1 here, since a model without levels has already returned.
  ModelMesh& level = levels[chooseLevel(levels, distanceSquared, lodFactor)];
  callList(level, 0, {1, 1, 1});
  // List 1 holds the bump-mapped groups drawn flat, so it is left out when they are to be bumped.
  if (!bump) callList(level, 1, {1, 1, 1});
  for (ModelGroup& group : level.groups) {
    if (group.inList[0]) continue;
    // Membership of list 1 is ignored here because that list wasn't called; its groups are drawn
    // one by one with their bump maps.
    if (bump) {
      drawGroup(context, group, group.material->hasBumpMap());
    } else if (!group.inList[1]) {
      drawGroup(context, group, false);
    }
  }
}

void Model::drawGlow(const DrawContext& context, float distanceSquared) {
  const ModelMesh* level = levelFor(*this, distanceSquared);
  if (level == nullptr) return;
  callList(*level, 2, {0, 0, 0});
  for (const ModelGroup& group : level->groups) {
    if (!group.inList[2]) drawGroupGlow(context, group);
  }
}

// Calls the lists without setting a colour, so a whole-level list appears in the caller's current
// colour. Groups outside the lists aren't drawn.
void Model::drawStaticLists(float, Vector4, float distanceSquared) {
  const ModelMesh* level = levelFor(*this, distanceSquared);
  if (level == nullptr) return;
  for (int index : {0, 1}) {
    if (level->displayLists[index] != 0) glCallList(level->displayLists[index]);
  }
}

// As with the static lists, the current colour applies to a whole-level list and unlisted groups
// are left out.
void Model::drawGlowList(float, float distanceSquared) {
  const ModelMesh* level = levelFor(*this, distanceSquared);
  if (level != nullptr && level->displayLists[2] != 0) glCallList(level->displayLists[2]);
}

// Draws from the arrays and not from the lists, which may carry colours and textures of their own.
void Model::drawSolidColor(float r, float g, float b, float distanceSquared) {
  const ModelMesh* level = levelFor(*this, distanceSquared);
  if (level == nullptr) return;
  glColor3f(r, g, b);
  for (const ModelGroup& group : level->groups) {
    if (group.primitive == 0 || group.vertexCount == 0) continue;
    setVertexArray(group);
    drawVertices(group);
  }
  glDisableClientState(GL_VERTEX_ARRAY);
}

// Sets no colour, so the caller's current colour applies. Groups without base coordinates are
// drawn untextured.
void Model::drawUnlit(float, float distanceSquared) {
  const ModelMesh* level = levelFor(*this, distanceSquared);
  if (level == nullptr) return;
  for (const ModelGroup& group : level->groups) {
    if (group.primitive == 0 || group.vertexCount == 0) continue;
    setVertexArray(group);
    const std::vector<Vector2>& coordinates = group.texCoords[Material::kBase];
    if (coordinates.empty()) {
      drawVertices(group);
    } else {
      Units units;
      units.bind(0, baseLayer(*group.material).texture.get());
      units.coordinates(0, 2, 0, coordinates.data());
      drawVertices(group);
    }
  }
  glDisableClientState(GL_VERTEX_ARRAY);
}

void Model::compileDisplayLists() {
  // The lists hold only static layers: no time, light or reflection goes into them.
  DrawContext context;
  // Two-layer groups are recorded through the path these capabilities select, so the lists suit
  // the card they were compiled on.
  context.caps = currentCombiningCaps();
  for (ModelMesh& level : levels) {
    // Frees the names of an earlier compile, so this can be called again; it needs the GL context
    // that owns them.
    for (uint32_t& list : level.displayLists) {
      if (list != 0) glDeleteLists(list, 1);
    }
    // The names must be zero and the flags clear before recording, because recordList creates a
    // list just where the name is 0.
    level.displayLists = {};
    level.wholeLevel = {};
    for (ModelGroup& group : level.groups) group.inList = {};
    compileBaseList(context, level, 0, false);
    compileBaseList(context, level, 1, true);
    compileGlowList(context, level);
  }
}

// Makes no GL call, so it suits a context that is already gone; names still valid would stay
// allocated. Until the next compile, draw and drawGlow handle the groups one by one, while
// drawStaticLists and drawGlowList draw nothing.
void Model::forgetDisplayLists() {
  for (ModelMesh& level : levels) {
    level.displayLists = {};
    level.wholeLevel = {};
    for (ModelGroup& group : level.groups) group.inList = {};
  }
}

}  // namespace karvossa
