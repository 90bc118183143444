/*
 * Checks the Texture class against a real OpenGL context by uploading small pictures and reading
 * parameters and texels back from the driver. The fixture saves the two sampling settings before
 * each test and puts them back afterwards, since the tests change these globals. Its query helpers
 * bind the texture they ask about and leave it bound, which some tests rely on when they read an
 * image straight after.
 */
#include <GL/gl.h>
#include <GL/glext.h>
#include <SDL.h>
#include <gtest/gtest.h>

#include "core/settings.h"
#include "render/gl_caps.h"
#include "render/texture.h"
#include "tests/render/gl_scene_fixture.h"

namespace karvossa {
namespace {

class TextureTest : public testing::GLSceneTest {
 protected:
  // The base fixture is set up first and torn down last, so the code in between runs while its
  // scene exists.
  void SetUp() override {
    GLSceneTest::SetUp();
    savedTrilinear_ = settings.trilinear;
    savedAnisotropy_ = settings.anisotropy;
  }
  void TearDown() override {
    settings.trilinear = savedTrilinear_;
    settings.anisotropy = savedAnisotropy_;
    GLSceneTest::TearDown();
  }
  // Gives a 24-bit surface with one value in each colour byte, which the caller must free. Rows
  // are filled one at a time because the pitch can exceed w * 3.
  static SDL_Surface* surface(int w, int h, uint8_t value) {
    SDL_Surface* s = SDL_CreateRGBSurface(SDL_SWSURFACE, w, h, 24, 0xff, 0xff00, 0xff0000, 0);
    for (int y = 0; y < h; ++y) std::fill_n(static_cast<uint8_t*>(s->pixels) + y * s->pitch, w * 3, value);
    return s;
  }
  // Uses the texture's own target, so it works for 2D, rectangle and cube map textures alike.
  static GLint parameter(const Texture& t, GLenum name) {
    glBindTexture(t.target, t.name);
    GLint value = 0;
    glGetTexParameteriv(t.target, name, &value);
    return value;
  }
  static GLfloat anisotropy(const Texture& t) {
    glBindTexture(t.target, t.name);
    GLfloat value = 0;
    glGetTexParameterfv(t.target, GL_TEXTURE_MAX_ANISOTROPY_EXT, &value);
    return value;
  }

 private:
  // These initial values are placeholders; SetUp overwrites them before a test body runs.
  bool savedTrilinear_ = true;
  float savedAnisotropy_ = 1;
};

TEST_F(TextureTest, FiltersFollowTheFlagsAndTheTrilinearSetting) {
  SDL_Surface* s = surface(8, 8, 100);
  // The minification filter expected for a pair of flags and setting. Trilinear filtering needs
  // both the setting and the absence of NoTrilinear, and NoMipmaps overrules both with plain
  // GL_LINEAR.
  struct Case {
    uint32_t flags;
    bool trilinear;
    GLint min;
  };
  for (const Case& c :
       {Case{0, true, GL_LINEAR_MIPMAP_LINEAR}, Case{0, false, GL_LINEAR_MIPMAP_NEAREST},
        Case{Texture::NoTrilinear, true, GL_LINEAR_MIPMAP_NEAREST}, Case{Texture::NoMipmaps, true, GL_LINEAR},
        Case{Texture::NoMipmaps | Texture::ClampToEdge, false, GL_LINEAR}}) {
    settings.trilinear = c.trilinear;
    Texture t;
    t.upload(s, 0, c.flags);
    ASSERT_NE(t.name, 0u);
    EXPECT_EQ(t.target, static_cast<GLenum>(GL_TEXTURE_2D));
    EXPECT_EQ(t.flags, c.flags);
    EXPECT_EQ(parameter(t, GL_TEXTURE_MIN_FILTER), c.min) << c.flags;
    EXPECT_EQ(parameter(t, GL_TEXTURE_MAG_FILTER), GL_LINEAR);
    EXPECT_EQ(parameter(t, GL_TEXTURE_WRAP_S), c.flags & Texture::ClampToEdge ? GL_CLAMP_TO_EDGE : GL_REPEAT);
  }
  SDL_FreeSurface(s);
}

TEST_F(TextureTest, AnisotropyIsSetFromOneUpAndOnlyWithTheExtension) {
  ASSERT_TRUE(glCaps.hasAnisotropicFilter);
  SDL_Surface* s = surface(4, 4, 10);
  Texture t;
  settings.anisotropy = 4;
  t.upload(s, 0, 0);
  EXPECT_EQ(anisotropy(t), 4.0f);
  // A value below 1 is not a legal anisotropy in OpenGL, so applySampling leaves the texture as it
  // was and the earlier 4 is still read back.
  settings.anisotropy = 0.5f;
  t.applySampling();
  EXPECT_EQ(anisotropy(t), 4.0f);  // below 1 nothing is set
  settings.anisotropy = 1;
  t.applySampling();
  EXPECT_EQ(anisotropy(t), 1.0f);
  // Without the extension even a legal 8 must not reach the driver, so the texture keeps the 1 set
  // just before.
  glCaps.hasAnisotropicFilter = false;
  settings.anisotropy = 8;
  t.applySampling();
  EXPECT_EQ(anisotropy(t), 1.0f);
  SDL_FreeSurface(s);
}

TEST_F(TextureTest, AFlatHeightPictureGivesStraightNormals) {
  SDL_Surface* s = surface(8, 4, 90);
  Texture t;
  // The flags are set beforehand because buildNormalMap takes none as an argument; it works with
  // those already in the texture.
  t.flags = Texture::NoMipmaps;
  t.buildNormalMap(s, 3);
  SDL_FreeSurface(s);
  ASSERT_NE(t.name, 0u);
  EXPECT_EQ(t.width, 8);
  EXPECT_EQ(t.height, 4);
  EXPECT_EQ(t.flags, Texture::NoMipmaps);
  std::vector<uint8_t> texels(8 * 4 * 3);
  glBindTexture(GL_TEXTURE_2D, t.name);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glGetTexImage(GL_TEXTURE_2D, 0, GL_RGB, GL_UNSIGNED_BYTE, texels.data());
  // Puts the pack alignment back to OpenGL's default of 4, as it is context state that outlives
  // this read.
  glPixelStorei(GL_PACK_ALIGNMENT, 4);
  for (size_t i = 0; i < texels.size(); i += 3) {
    // A flat surface has the normal (0, 0, 1). Mapping -1..1 to bytes as (n + 1) * 127.5 and
    // truncating gives 127, 127, 255.
    EXPECT_EQ(texels[i], 127);
    EXPECT_EQ(texels[i + 1], 127);
    EXPECT_EQ(texels[i + 2], 255);
  }
}

TEST_F(TextureTest, AnOversizedRectangleIsReportedAndStillNamed) {
  // Lowering the limit makes 4096 too wide whatever the driver itself allows.
  glCaps.maxRectangleSize = 2048;
  Texture t;
  t.createRectangle(4096, 16, GL_RGB8, Texture::NoTrilinear);
  EXPECT_NE(logText().find("Texture rectangle (4096, 16) exceeds maximum"), std::string::npos);
  EXPECT_NE(t.name, 0u);
  // The NoTrilinear that was passed in is gone: rectangle textures have no mipmaps and cannot
  // repeat, so these two flags replace the caller's.
  EXPECT_EQ(t.flags, Texture::NoMipmaps | Texture::ClampToEdge);
  // Reading the error also clears it, so it is not blamed on a later call.
  glGetError();  // OpenGL refuses the image itself
  Texture fits;
  fits.createRectangle(64, 30, GL_RGB8, 0);
  EXPECT_EQ(fits.target, Texture::RectangleTarget);
  EXPECT_EQ(parameter(fits, GL_TEXTURE_MIN_FILTER), GL_LINEAR);
  EXPECT_EQ(parameter(fits, GL_TEXTURE_WRAP_T), GL_CLAMP_TO_EDGE);
}

TEST_F(TextureTest, TheNormalizationCubeMapIsClampedAndLinear) {
  Texture cube;
  cube.buildNormalizationCubeMap(8);
  EXPECT_EQ(logText().find("Failed to create normalized cube map"), std::string::npos);
  EXPECT_EQ(cube.target, static_cast<GLenum>(GL_TEXTURE_CUBE_MAP));
  EXPECT_EQ(parameter(cube, GL_TEXTURE_MIN_FILTER), GL_LINEAR);
  EXPECT_EQ(parameter(cube, GL_TEXTURE_WRAP_R), GL_CLAMP_TO_EDGE);
  std::vector<uint8_t> face(8 * 8 * 4);
  // The cube map is still bound from the parameter queries above. RGBA rows are multiples of 4
  // bytes, so the default pack alignment adds no padding. Texel (4, 4) is half a texel off the
  // centre in both directions: z = 4 / sqrt(16.5) = 0.985, stored as about 253.
  glGetTexImage(GL_TEXTURE_CUBE_MAP_POSITIVE_Z, 0, GL_RGBA, GL_UNSIGNED_BYTE, face.data());
  // The centre of +Z points along +z.
  EXPECT_GT(face[(4 * 8 + 4) * 4 + 2], 240);
}

TEST_F(TextureTest, ReleaseEmptiesTheTextureAndIsHarmlessTwice) {
  SDL_Surface* s = surface(4, 4, 1);
  Texture t;
  t.upload(s, 0, Texture::ClampToEdge);
  SDL_FreeSurface(s);
  // The name is kept aside because release sets it to 0, and glIsTexture has to be asked about the
  // old one.
  const GLuint name = t.name;
  t.release();
  EXPECT_FALSE(glIsTexture(name));
  EXPECT_EQ(t.name, 0u);
  EXPECT_EQ(t.flags, 0u);
  EXPECT_EQ(t.target, 0u);
  t.release();
  EXPECT_EQ(t.width, 0);
}

}  // namespace
}  // namespace karvossa
