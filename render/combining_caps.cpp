/*
 * Copies what glCaps holds at the moment of the call into a plain value, counting a register
 * combiner extension as present when its entry point is not null.
 */
#include "render/combining_caps.h"

#include "render/gl_caps.h"

namespace karvossa {

CombiningCaps currentCombiningCaps() {
  CombiningCaps caps;
  caps.registerCombiners = glCaps.glCombinerParameterfvNV != nullptr;
  caps.registerCombiners2 = glCaps.glCombinerStageParameterfvNV != nullptr;
  caps.envCombine = glCaps.hasTextureEnvCombine;
  caps.atiCombine3 = glCaps.hasAtiCombine3;
  caps.nvCombine4 = glCaps.hasNvCombine4;
  caps.textureUnits = glCaps.textureUnits;
  return caps;
}

}  // namespace karvossa
