// A picture that cannot be decoded is named in the log with the decoder's reason, whoever reads it: the tiled
// pictures (title, mission pictures, story slides), the planets of the backdrop and the window icon.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "core/settings.h"
#include "render/environment.h"
#include "render/resource_cache.h"
#include "render/tiled_image.h"
#include "render/window.h"
#include "tests/render/gl_scene_fixture.h"
#include "tests/render/jpeg_bytes.h"

namespace karvossa {
namespace {

class UndecodablePictureTest : public testing::GLSceneTest {};

TEST_F(UndecodablePictureTest, EachReaderLogsTheNameAndTheReason) {
  const BackdropRecipe sky{{1}, {1, 2, 3}, {}, 100, 100};
  // The plan depends on the seed, so seeds are tried from 1 upwards until one yields at least
  // three items. The third item's file is then the picture to spoil.
  uint32_t seed = 1;
  while (planBackdrop(sky, seed).items.size() < 3) ++seed;
  const std::string planet = kEnvironmentFolder + planBackdrop(sky, seed).items[2].file;

  TiledImage title;
  Environment environment;
  // openWindow reads these settings; windowed mode at the fixture's size keeps the window as the
  // other tests expect it.
  settings.fullScreen = false;
  settings.windowedSize = Vector2i(kWindowWidth, kWindowHeight);
  // One way of reading a picture: the file to replace, and the call that makes the program load
  // it.
  struct Reader {
    const char* label;
    std::string name;
    std::function<void()> read;
  };
  const Reader readers[] = {
      {"tiled picture", "Images/Menu/Title.png", [&] { title.load("Images/Menu/Title.png"); }},
      {"planet", planet,
       [&] {
         environment.setRace(sky, seed);
         environment.regenerate();
         // The pending loads are run here because the log is examined as soon as the reader
         // returns.
         ResourceCache::loadPending();
       }},
      {"window icon", "Images/Icon.jpg", [] { ASSERT_EQ(openWindow(), ""); }},
  };
  const struct {
    const char* label;
    std::vector<uint8_t> bytes;
    const char* reason;
  } pictures[] = {
      {"random bytes", {0x3c, 0x91, 0x07, 0xee, 0x52, 0x18, 0xa4, 0x6d}, "Not a PNG or JPEG picture"},
      {"an 8192 x 512 JPEG", testing::jpegHeader(8192, 512), "Picture of 8192 x 512 pixels, more than 4096 a side"},
  };
  for (const Reader& reader : readers) {
    for (const auto& picture : pictures) {
      SCOPED_TRACE(std::string(reader.label) + ", " + picture.label);
      // The file is replaced before each read. Name and reason together differ for each pair, so
      // an earlier message cannot satisfy a later check.
      put(reader.name, picture.bytes);
      reader.read();
      EXPECT_NE(logText().find("Image \"" + reader.name + "\": " + picture.reason), std::string::npos) << logText();
    }
  }
  // Undoes the window settings changed above, which are global.
  settings.setDefaults();
}

}  // namespace
}  // namespace karvossa
