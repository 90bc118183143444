#include "render/gl_caps.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstring>
#include <set>

#include "core/log.h"
#include "tests/support/file_fixtures.h"

namespace karvossa {
namespace {

using ::testing::HasSubstr;

TEST(HasExtension, MatchesWholeWordsOnly) {
  struct Case {
    const char* list;
    bool found;
  };
  const Case cases[] = {
      {"GL_ARB_multitexture", true},
      {"GL_A GL_ARB_multitexture GL_B", true},
      {"GL_ARB_multitexture GL_B", true},
      {"GL_A GL_ARB_multitexture", true},
      {"GL_ARB_multitexture_extra", false},
      {"GL_ARB_multitexture_extra GL_X_GL_ARB_multitexture", false},
      {"GL_ARB_multitexture_extra GL_ARB_multitexture", true},
      {"", false},
  };
  for (const Case& c : cases) EXPECT_EQ(hasExtension("GL_ARB_multitexture", c.list), c.found) << c.list;
  EXPECT_FALSE(hasExtension("", "GL_A"));
}

// Resolves every name except those listed as missing.
std::set<std::string> missingEntryPoints;
int fakeFunction = 0;
void* fakeLookup(const char* name) { return missingEntryPoints.count(name) ? nullptr : &fakeFunction; }

GLCapabilities probe(const std::string& extensions, const std::string& windowSystem) {
  GLCapabilities caps;
  caps.extensions = extensions;
  caps.wglExtensions = windowSystem;
  loadGLExtensions(caps, fakeLookup);
  return caps;
}

TEST(LoadGLExtensions, FlagsComeFromTheExtensionListsOnly) {
  missingEntryPoints.clear();
  const GLCapabilities none = probe("", "");
  EXPECT_EQ(none.glActiveTextureARB, nullptr);
  EXPECT_EQ(none.glBindBufferARB, nullptr);
  EXPECT_FALSE(none.hasTextureCubeMap);
  // Callers may always lock arrays.
  EXPECT_NE(none.glLockArraysEXT, nullptr);
  EXPECT_NE(none.glUnlockArraysEXT, nullptr);

  const GLCapabilities caps =
      probe("GL_ARB_multitexture GL_ARB_texture_cube_map GL_ARB_texture_env_dot3 GL_NV_texture_env_combine4",
            "GL_EXT_texture_filter_anisotropic");
  EXPECT_NE(caps.glActiveTextureARB, nullptr);
  EXPECT_NE(caps.glMultiTexCoord4svARB, nullptr);
  EXPECT_TRUE(caps.hasTextureCubeMap);
  EXPECT_TRUE(caps.hasNvCombine4);
  EXPECT_TRUE(caps.hasCrossbar) << "combine4 implies the crossbar";
  EXPECT_TRUE(caps.hasAnisotropicFilter) << "listed only in the window-system list";
  EXPECT_FALSE(caps.hasPointSprite);
  EXPECT_EQ(caps.glCombinerInputNV, nullptr);
}

TEST(LoadGLExtensions, AMissingEntryPointDisablesItsWholeGroupWithAWarning) {
  missingEntryPoints = {"glMultiTexCoord2fARB"};
  testing::LogCapture capture;
  const GLCapabilities caps = probe("GL_ARB_multitexture GL_ARB_vertex_buffer_object", "");
  missingEntryPoints.clear();
  EXPECT_EQ(caps.glActiveTextureARB, nullptr);
  EXPECT_EQ(caps.glMultiTexCoord4svARB, nullptr);
  EXPECT_NE(caps.glBindBufferARB, nullptr);
  EXPECT_THAT(capture.text(), HasSubstr("WARNING: GL_ARB_multitexture is available, but did not find "
                                        "glMultiTexCoord2fARB. OpenGL extension disabled.\n"));
}

TEST(FindGLFormatBits, GivesTheNominalChannelSizes) {
  struct Case {
    GLenum format;
    int red, green, blue, alpha;
  };
  const Case cases[] = {
      {GL_RGB, 8, 8, 8, 0},          {GL_LUMINANCE, 8, 0, 0, 0}, {GL_LUMINANCE_ALPHA, 8, 0, 0, 8},
      {GL_R3_G3_B2, 3, 3, 2, 0},     {GL_RGB5_A1, 5, 5, 5, 1},   {GL_LUMINANCE6_ALPHA2, 6, 0, 0, 2},
      {GL_INTENSITY16, 16, 0, 0, 0}, {GL_ALPHA12, 0, 0, 0, 12},
  };
  for (const Case& c : cases) {
    const GLFormatBits* bits = findGLFormatBits(c.format);
    ASSERT_NE(bits, nullptr) << c.format;
    EXPECT_EQ(bits->red, c.red);
    EXPECT_EQ(bits->green, c.green);
    EXPECT_EQ(bits->blue, c.blue);
    EXPECT_EQ(bits->alpha, c.alpha);
  }
  EXPECT_EQ(findGLFormatBits(GL_DEPTH_COMPONENT), nullptr);
}

TEST(BumpMapping, NeedsDot3AndTheCrossbar) {
  const GLCapabilities saved = glCaps;
  glCaps.hasTextureEnvDot3 = true;
  glCaps.hasCrossbar = false;
  EXPECT_FALSE(isBumpMappingSupported());
  glCaps.hasCrossbar = true;
  EXPECT_TRUE(isBumpMappingSupported());
  glCaps.hasTextureEnvDot3 = false;
  EXPECT_FALSE(isBumpMappingSupported());
  glCaps = saved;
}

}  // namespace
}  // namespace karvossa
