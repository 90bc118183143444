#include "render/glow_buffer.h"

namespace karvossa {

GlowBuffer glowBuffer;

void GlowBuffer::resize(int width_, int height_) {
  width = width_;
  height = height_;
}

void GlowBuffer::releaseLevels() {}

void GlowBuffer::beginCapture() {}

void GlowBuffer::blur() {}

void GlowBuffer::composite() {}

}  // namespace karvossa
