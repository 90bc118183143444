/*
 * Drives the resource cache with a live GL context and, for sounds, an open audio device.
 * Acquiring only queues a resource; loadPending does the reading and uploading, and failed images
 * and sounds stay queued for the next batch. The tests write their input with put, acquire through
 * handles, run a batch, and then judge the result by the cache's counts, its describe() text and
 * the log. The cache, the settings and the audio system are shared by the whole program, so a test
 * has to undo what it changes in them.
 */
#include <AL/al.h>
#include <GL/gl.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>

#include "audio/audio_system.h"
#include "audio/sound_buffer.h"
#include "core/exception.h"
#include "core/settings.h"
#include "render/model.h"
#include "render/picture_file.h"
#include "render/resource_cache.h"
#include "render/resource_handle.h"
#include "render/texture.h"
#include "tests/render/gl_scene_fixture.h"
#include "tools/datakit/formats/model_writer.h"
#include "tools/datakit/formats/png_writer.h"
#include "tools/datakit/formats/sample_file_writer.h"

namespace karvossa {
namespace {

// Handles declared in a test body are destroyed before TearDown runs, so a test need not release
// them by hand to pass the leak check. A raw pointer from an acquire call does need its own
// release.
class ResourceCacheTest : public testing::GLSceneTest {
 protected:
  void SetUp() override {
    GLSceneTest::SetUp();
    // A fatal failure here keeps the test body from running, so a leftover of an earlier test is
    // not mistaken for a fault of this one.
    ASSERT_EQ(ResourceCache::resourceCount(), 0u);
  }
  void TearDown() override {
    // Every test gives back what it acquired: nothing may outlive it.
    EXPECT_EQ(ResourceCache::resourceCount(), 0u) << describe();
    GLSceneTest::TearDown();
  }

  // Fills the three-channel picture with a repeating byte pattern. The cast keeps the low eight
  // bits: byte 36 is 252, and byte 37 is 259 - 256 = 3.
  void putPicture(const std::string& name, int width, int height) {
    Picture picture(width, height, 3);
    for (size_t i = 0; i < picture.pixels.size(); ++i) picture.pixels[i] = static_cast<uint8_t>(i * 7);
    put(name, encodePng(picture));
  }
  static std::string describe() {
    std::ostringstream out;
    ResourceCache::describe(out);
    return out.str();
  }
  // The search resumes one character after the start of each match, so overlapping matches count
  // too: "aa" is found twice in "aaa".
  static size_t count(const std::string& text, const std::string& part) {
    size_t n = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
    return n;
  }
};

// One empty name out of the two is enough for an alpha texture to be refused.
TEST_F(ResourceCacheTest, EmptyNamesCreateNothingAndNullReleasesDoNothing) {
  EXPECT_EQ(ResourceCache::acquireTexture("", 0, 0), nullptr);
  EXPECT_EQ(ResourceCache::acquireAlphaTexture("a.png", "", 0, 0), nullptr);
  EXPECT_EQ(ResourceCache::acquireAlphaTexture("", "a.png", 0, 0), nullptr);
  EXPECT_EQ(ResourceCache::acquireNormalMap("", 1), nullptr);
  EXPECT_EQ(ResourceCache::acquireModel(""), nullptr);
  EXPECT_EQ(ResourceCache::acquireSound(""), nullptr);
  EXPECT_EQ(ResourceCache::resourceCount(), 0u);
  ResourceCache::releaseTexture(nullptr);
  ResourceCache::releaseModel(nullptr);
  ResourceCache::releaseSound(nullptr);
  TextureHandle empty;
  empty.release();
}

TEST_F(ResourceCacheTest, OneKeyIsSharedAndLivesUntilTheLastRelease) {
  putPicture("Images/a.png", 8, 4);
  TextureHandle first(ResourceCache::acquireTexture("Images/a.png", 0, 0));
  // The same name, format and flags make the same key, so this adds a reference to the existing
  // texture instead of a new entry.
  TextureHandle second(ResourceCache::acquireTexture("Images/a.png", 0, 0));
  EXPECT_EQ(first.get(), second.get());
  EXPECT_EQ(ResourceCache::resourceCount(), 2u);  // the texture and its image
  // A GL name of 0 marks a texture that is queued but not yet uploaded.
  EXPECT_EQ(first->name, 0u);
  ResourceCache::loadPending();
  EXPECT_NE(first->name, 0u);
  EXPECT_EQ(first->width, 8);
  EXPECT_EQ(first->height, 4);
  // The image was given back once the texture had uploaded it.
  EXPECT_EQ(describe(), "texture: \"Images/a.png\", format 0\n");
  // Drops one of the two references; the texture must stay readable through the other handle.
  first.release();
  EXPECT_EQ(second->width, 8);
  second.release();
  EXPECT_EQ(ResourceCache::resourceCount(), 0u);
  EXPECT_NE(logText().find("Loading..."), std::string::npos);
  EXPECT_NE(logText().find("Load complete"), std::string::npos);
}

TEST_F(ResourceCacheTest, TexturesOfOneImageWithOtherFlagsOrFormatsShareOneImageLoad) {
  putPicture("Images/a.png", 8, 8);
  TextureHandle mipmapped(ResourceCache::acquireTexture("Images/a.png", 0, 0));
  TextureHandle single(ResourceCache::acquireTexture("Images/a.png", 0, Texture::NoMipmaps));
  TextureHandle rgba(ResourceCache::acquireTexture("Images/a.png", GL_RGBA, 0));
  EXPECT_NE(mipmapped.get(), single.get());
  EXPECT_NE(mipmapped.get(), rgba.get());
  EXPECT_EQ(count(describe(), "image: "), 1u);
  // Three textures plus the one image they share.
  EXPECT_EQ(ResourceCache::pendingCount(), 4u);
  ResourceCache::loadPending();
  EXPECT_EQ(ResourceCache::pendingCount(), 0u);
  for (const TextureHandle* t : {&mipmapped, &single, &rgba}) EXPECT_NE((*t)->name, 0u);
  EXPECT_EQ(single->flags, Texture::NoMipmaps);
  EXPECT_EQ(count(describe(), "image: "), 0u);
}

TEST_F(ResourceCacheTest, SamplingIsReappliedToEveryCachedTexture) {
  putPicture("Images/a.png", 4, 4);
  TextureHandle texture(ResourceCache::acquireTexture("Images/a.png", 0, 0));
  TextureHandle pending(ResourceCache::acquireTexture("Images/none.png", 0, 0));
  // The setting is global: it is saved here and put back before the checks, so that a failing
  // check cannot leave it changed.
  const bool trilinear = settings.trilinear;
  settings.trilinear = true;
  // Uploads the first texture with trilinear filtering on. The second has no file and keeps the
  // name 0, so the sampling pass below also meets a texture without a GL object.
  ResourceCache::loadPending();
  settings.trilinear = false;
  ResourceCache::applyTextureSampling();
  settings.trilinear = trilinear;
  // GL reports the parameters of the bound texture, so it has to be bound before the query.
  glBindTexture(GL_TEXTURE_2D, texture->name);
  GLint filter = 0;
  glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, &filter);
  EXPECT_EQ(filter, GL_LINEAR_MIPMAP_NEAREST);
  glBindTexture(GL_TEXTURE_2D, 0);
}

TEST_F(ResourceCacheTest, ATextureReleasedBeforeLoadingGivesBackItsImage) {
  putPicture("Images/a.png", 4, 4);
  TextureHandle kept(ResourceCache::acquireTexture("Images/a.png", 0, 0));
  // Other flags make a separate texture, but its image is the one that the kept texture already
  // waits for. The raw pointer has no handle to release it.
  Texture* dropped = ResourceCache::acquireTexture("Images/a.png", 0, Texture::ClampToEdge);
  ResourceCache::releaseTexture(dropped);
  // The kept texture and the image: releasing the other one gave back only its own hold on the
  // image.
  EXPECT_EQ(ResourceCache::resourceCount(), 2u);
  kept.release();
  EXPECT_EQ(ResourceCache::resourceCount(), 0u);
}

TEST_F(ResourceCacheTest, AMissingImageStaysPendingAndIsReportedAtEveryBatch) {
  TextureHandle missing(ResourceCache::acquireTexture("Images/none.png", 0, 0));
  ResourceCache::loadPending();
  ResourceCache::loadPending();
  // One line for each of the two batches, so a failed image is tried again rather than forgotten.
  EXPECT_EQ(count(logText(), "Cannot open image \"Images/none.png\""), 2u);
  EXPECT_EQ(missing->name, 0u);
  // The texture waits along with its image, so both count as pending.
  EXPECT_EQ(ResourceCache::pendingCount(), 2u);
  // Once the file appears, the next batch loads it.
  putPicture("Images/none.png", 4, 4);
  ResourceCache::loadPending();
  EXPECT_NE(missing->name, 0u);
}

TEST_F(ResourceCacheTest, APictureThatCannotBeDecodedIsLoggedWithItsNameAndWhy) {
  // One row more than the limit. These bytes are PNG data stored under a .jpg name below, and the
  // size is still what gets reported, so the extension does not decide how the bytes are read.
  Picture tall(1, kMaxPictureSide + 1, 1);
  std::vector<uint8_t> cut = encodePng(Picture(8, 8, 3));
  cut.resize(cut.size() / 2);
  const struct {
    const char* name;
    std::vector<uint8_t> bytes;
    const char* reason;
  } cases[] = {
      {"Images/random.png", std::vector<uint8_t>(300, 0x5a), "Not a PNG or JPEG picture"},
      {"Images/cut.png", cut, "PNG header cut short or damaged"},
      {"Images/tall.jpg", encodePng(tall), "Picture of 1 x 4097 pixels, more than 4096 a side"},
  };
  for (const auto& c : cases) {
    put(c.name, c.bytes);
    // The handle goes out of scope at the end of each round, so the next batch does not try this
    // broken picture again.
    TextureHandle texture(ResourceCache::acquireTexture(c.name, 0, 0));
    ResourceCache::loadPending();
    EXPECT_EQ(texture->name, 0u) << c.name;
    EXPECT_NE(logText().find(std::string("ERROR: Image \"") + c.name + "\": " + c.reason), std::string::npos)
        << logText();
  }
}

TEST_F(ResourceCacheTest, AnAlphaTextureNeedsBothImages) {
  putPicture("Images/colour.png", 4, 4);
  TextureHandle texture(ResourceCache::acquireAlphaTexture("Images/colour.png", "Images/alpha.png", 0, 0));
  ResourceCache::loadPending();
  EXPECT_EQ(texture->name, 0u);
  // The colour image could be read, but it is held until the alpha image arrives and the texture
  // can be built from both.
  EXPECT_EQ(count(describe(), "image: "), 2u);
  putPicture("Images/alpha.png", 4, 4);
  ResourceCache::loadPending();
  EXPECT_NE(texture->name, 0u);
  EXPECT_EQ(describe(), "texture: \"Images/colour.png\", alpha \"Images/alpha.png\", format 0\n");
}

// The hull picture is named only inside the model file, so the cache learns of it in the middle of
// the batch; a single loadPending call must still load it.
TEST_F(ResourceCacheTest, ModelsLoadFirstAndTheirTexturesJoinTheSameBatch) {
  putPicture("Images/hull.png", 4, 4);
  putPicture("Images/early.png", 4, 4);
  ModelFile file;
  ModelFileMaterial material;
  material.base.texture = "Images/hull.png";
  material.textureCoordinates = true;
  file.materials.push_back(material);
  ModelFileLevel level;
  level.positions = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}};
  level.texCoords = {{0, 0}};
  level.groups.push_back({0, 0, 0, {0, 2, 1}, {0, 0, 0}});
  file.levels.push_back(level);
  put("Models/m.model", writeModelFile(file));

  TextureHandle early(ResourceCache::acquireTexture("Images/early.png", 0, 0));
  ModelHandle model(ResourceCache::acquireModel("Models/m.model"));
  // The handle is valid at once, but the model stays empty until a batch reads its file.
  EXPECT_EQ(model->levels.size(), 0u);
  ResourceCache::loadPending();
  ASSERT_EQ(model->levels.size(), 1u);
  const Texture* hull = model->materials[0]->layers[0].texture.get();
  ASSERT_NE(hull, nullptr);
  EXPECT_NE(hull->name, 0u);
  EXPECT_NE(early->name, 0u);
  // The batch compiled the model's display lists at its end.
  EXPECT_NE(model->levels[0].displayLists[0], 0u);

  // A video-mode change: every texture gets a new name of the same size and flags, the model keeps its data.
  // Without its file, a model read again would fail the batch.
  std::filesystem::remove(root() + "/Models/m.model");
  const GLuint oldHull = hull->name;
  // Sets the GL names back to 0 and queues the work again. The model's levels stay in memory, so
  // only its display lists have to be rebuilt.
  ResourceCache::resetGraphics();
  EXPECT_EQ(hull->name, 0u);
  EXPECT_EQ(model->levels[0].displayLists[0], 0u);
  EXPECT_EQ(model->levels.size(), 1u);
  EXPECT_NO_THROW(ResourceCache::loadPending());
  EXPECT_NE(hull->name, 0u);
  EXPECT_EQ(hull->width, 4);
  EXPECT_NE(model->levels[0].displayLists[0], 0u);
  // The old name was not deleted (the context that owned it is gone); free it here for the test.
  glDeleteTextures(1, &oldHull);
}

TEST_F(ResourceCacheTest, AModelThatCannotBeLoadedIsFatal) {
  // Acquired first, but the model goes to the front and fails before the image is tried.
  TextureHandle pending(ResourceCache::acquireTexture("Images/none.png", 0, 0));
  ModelHandle model(ResourceCache::acquireModel("Models/none.model"));
  try {
    ResourceCache::loadPending();
    FAIL() << "no exception";
  } catch (const Exception& e) {
    const std::string text = e.what();
    // With a start position of 0, rfind can match only at the beginning, which makes this a prefix
    // test; the text after the reason is left open.
    EXPECT_EQ(text.rfind("Failed to load model Models/none.model: the file is missing", 0), 0u) << text;
  }
  EXPECT_NE(logText().find("Reading model \"Models/none.model\": ResourceFile not found"), std::string::npos);
  EXPECT_EQ(logText().find("Cannot open image"), std::string::npos);
}

TEST_F(ResourceCacheTest, SoundsAreReloadedAfterTheDeviceClosed) {
  // Sounds load into the open device (OpenAL Soft's null output in tests).
  ASSERT_TRUE(audioSystem.openDevice(""));
  // The file is stored as .sound while the cache is asked for .wav, so loading depends on the
  // cache trying the other extension.
  put("Sounds/beep.sound", writeSoundFile(std::vector<int16_t>(2, 100), 1, 22050));
  SoundHandle sound(ResourceCache::acquireSound("Sounds/beep.wav"));
  ResourceCache::loadPending();
  EXPECT_EQ(ResourceCache::pendingCount(), 0u);
  // The handle stays valid; its sound is only marked as not loaded, so the next batch fills it
  // again.
  ResourceCache::reloadSounds();
  EXPECT_EQ(ResourceCache::pendingCount(), 1u);
  ResourceCache::loadPending();
  EXPECT_EQ(ResourceCache::pendingCount(), 0u);
  // A sound found under neither name stays pending with its error line.
  SoundHandle missing(ResourceCache::acquireSound("Sounds/none.wav"));
  ResourceCache::loadPending();
  EXPECT_EQ(ResourceCache::pendingCount(), 1u);
  EXPECT_NE(logText().find("Sound \"Sounds/none.wav\" could not be opened."), std::string::npos);
  // The error line gives the name that was asked for, not the second one that was tried.
  EXPECT_EQ(logText().find("Sounds/none.sound"), std::string::npos);
  // Released by hand because the handles would otherwise outlive the shutdown below and let go of
  // their sounds only at the end of the body.
  sound.release();
  missing.release();
  audioSystem.shutdown();
}

TEST_F(ResourceCacheTest, AChangeOfSoundDeviceReloadsTheSoundsIntoTheNewOne) {
  // The hooks the program sets: a closing device marks the sounds lost, an opening one loads them again.
  audioSystem.setResourceHooks(&ResourceCache::reloadSounds, &ResourceCache::loadPending);
  settings.audioDevice = "Default";
  selectAudioDevice("Default");
  ASSERT_TRUE(audioSystem.isDeviceOpen());
  put("Sounds/beep.sound", writeSoundFile(std::vector<int16_t>(2, 100), 1, 22050));
  SoundHandle sound(ResourceCache::acquireSound("Sounds/beep.wav"));
  ResourceCache::loadPending();
  ASSERT_EQ(ResourceCache::pendingCount(), 0u);
  ASSERT_TRUE(alIsBuffer(static_cast<ALuint>(sound->id)));
  audioSystem.listDevices();
  // The switch below takes the second listed name, so the list must hold at least two.
  ASSERT_GE(audioSystem.deviceNames().size(), 2u);
  // No loadPending call follows: the hooks have to mark the sound lost and load it again within
  // this call.
  selectAudioDevice(audioSystem.deviceNames()[1]);
  EXPECT_EQ(settings.audioDevice, audioSystem.deviceNames()[1]);
  EXPECT_EQ(ResourceCache::pendingCount(), 0u) << "loaded again after the opening";
  EXPECT_TRUE(alIsBuffer(static_cast<ALuint>(sound->id))) << "a buffer of the new device";
  sound.release();
  audioSystem.shutdown();
  // The hooks belong to the global audio system and would otherwise stay set for later tests.
  audioSystem.setResourceHooks(nullptr, nullptr);
  settings.audioDevice = "Default";
}

}  // namespace
}  // namespace karvossa
