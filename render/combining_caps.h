// The texture-combining features the model renderer chooses its paths by.
#pragma once

namespace karvossa {

struct CombiningCaps {
  bool registerCombiners = false;   // GL_NV_register_combiners entry points found
  bool registerCombiners2 = false;  // GL_NV_register_combiners2 entry points found
  bool envCombine = false;          // GL_ARB_texture_env_combine
  bool atiCombine3 = false;         // GL_ATI_texture_env_combine3
  bool nvCombine4 = false;          // GL_NV_texture_env_combine4
  int textureUnits = 1;
};

// The features of the current driver, from glCaps.
CombiningCaps currentCombiningCaps();

}  // namespace karvossa
