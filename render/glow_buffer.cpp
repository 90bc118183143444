#include "render/glow_buffer.h"

#include "base/global_order.h"

namespace karvossa {

[[gnu::init_priority(global_order::kRender)]] GlowBuffer glowBuffer;

void GlowBuffer::resize(int width_, int height_) {
  width = width_;
  height = height_;
}

void GlowBuffer::releaseLevels() {}

void GlowBuffer::beginCapture() {}

void GlowBuffer::blur() {}

void GlowBuffer::composite() {}

}  // namespace karvossa
