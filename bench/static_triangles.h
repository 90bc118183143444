// The reference for drawing a scene's ships: their triangles at the chosen levels, moved into eye space once, as
// position, normal and base texture coordinates in one static vertex buffer drawn with one texture, the fastest
// way the driver takes them. Needs the benchmark window (vertex buffers present).
#pragma once

#include <GL/gl.h>

#include <cstdint>
#include <vector>

#include "render/gl_caps.h"
#include "render/model.h"

namespace karvossa::bench {

class StaticTriangles {
 public:
  StaticTriangles() = default;
  StaticTriangles(const StaticTriangles&) = delete;
  StaticTriangles& operator=(const StaticTriangles&) = delete;
  ~StaticTriangles() {
    if (buffer_ != 0) glCaps.glDeleteBuffersARB(1, &buffer_);
  }

  // The level's triangles under the current model-view matrix.
  void add(const ModelMesh& level) {
    GLfloat m[16];
    glGetFloatv(GL_MODELVIEW_MATRIX, m);
    for (const ModelGroup& group : level.groups) {
      if (group.primitive == 0) continue;
      const std::vector<Vector2>& uv = group.texCoords[Material::kBase];
      if (texture_ == nullptr && !uv.empty()) texture_ = group.material->layers[0].texture.get();
      for (uint32_t k = 0; k < group.vertexCount; ++k) {
        const Vector3 p = group.positions[k], n = group.normals[k];
        const Vector2 t = uv.empty() ? Vector2() : uv[k];
        const float vertex[8] = {m[0] * p.x + m[4] * p.y + m[8] * p.z + m[12],
                                 m[1] * p.x + m[5] * p.y + m[9] * p.z + m[13],
                                 m[2] * p.x + m[6] * p.y + m[10] * p.z + m[14],
                                 m[0] * n.x + m[4] * n.y + m[8] * n.z,
                                 m[1] * n.x + m[5] * n.y + m[9] * n.z,
                                 m[2] * n.x + m[6] * n.y + m[10] * n.z,
                                 t.x,
                                 t.y};
        data_.insert(data_.end(), vertex, vertex + 8);
      }
    }
  }

  // Moves what was added into the buffer.
  void upload() {
    vertexCount_ = static_cast<GLsizei>(data_.size() / 8);
    glCaps.glGenBuffersARB(1, &buffer_);
    glCaps.glBindBufferARB(GL_ARRAY_BUFFER_ARB, buffer_);
    glCaps.glBufferDataARB(GL_ARRAY_BUFFER_ARB, static_cast<GLsizeiptrARB>(data_.size() * sizeof(float)), data_.data(),
                           GL_STATIC_DRAW_ARB);
    glCaps.glBindBufferARB(GL_ARRAY_BUFFER_ARB, 0);
    data_.clear();
  }

  // Lit and textured, with the eye-space model-view matrix (identity) the vertices were moved for.
  void draw() const {
    constexpr GLsizei kStride = 8 * sizeof(float);
    glEnable(GL_LIGHTING);
    glEnable(GL_TEXTURE_2D);
    if (texture_ != nullptr) glBindTexture(GL_TEXTURE_2D, texture_->name);
    glColor3f(1, 1, 1);
    glCaps.glBindBufferARB(GL_ARRAY_BUFFER_ARB, buffer_);
    glVertexPointer(3, GL_FLOAT, kStride, nullptr);
    glNormalPointer(GL_FLOAT, kStride, reinterpret_cast<const void*>(3 * sizeof(float)));
    glTexCoordPointer(2, GL_FLOAT, kStride, reinterpret_cast<const void*>(6 * sizeof(float)));
    glEnableClientState(GL_VERTEX_ARRAY);
    glEnableClientState(GL_NORMAL_ARRAY);
    glEnableClientState(GL_TEXTURE_COORD_ARRAY);
    glDrawArrays(GL_TRIANGLES, 0, vertexCount_);
    glDisableClientState(GL_TEXTURE_COORD_ARRAY);
    glDisableClientState(GL_NORMAL_ARRAY);
    glDisableClientState(GL_VERTEX_ARRAY);
    glCaps.glBindBufferARB(GL_ARRAY_BUFFER_ARB, 0);
    glDisable(GL_TEXTURE_2D);
    glDisable(GL_LIGHTING);
  }

  int triangleCount() const { return vertexCount_ / 3; }

 private:
  std::vector<float> data_;
  GLuint buffer_ = 0;
  GLsizei vertexCount_ = 0;
  const Texture* texture_ = nullptr;
};

}  // namespace karvossa::bench
