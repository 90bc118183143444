// Text set in a DejaVu face with FreeType and painted onto a Canvas, for pictures that carry words (the
// controls reference). Owns its FreeType library and face; throws std::runtime_error when the face is missing.
#pragma once

#include <string_view>

#include "base/vector.h"
#include "tools/datakit/content/picture_shapes.h"

struct FT_LibraryRec_;
struct FT_FaceRec_;

namespace karvossa {

class PictureText {
 public:
  PictureText(const char* facePath, int pixelSize);
  ~PictureText();
  PictureText(const PictureText&) = delete;
  PictureText& operator=(const PictureText&) = delete;

  int width(std::string_view text) const;
  // Paints the text with its baseline at y, starting at x.
  void paint(Canvas& canvas, std::string_view text, int x, int y, Vector3 colour, float opacity = 1) const;

 private:
  FT_LibraryRec_* library_ = nullptr;
  FT_FaceRec_* face_ = nullptr;
};

inline constexpr char kRegularFacePath[] = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
inline constexpr char kBoldFacePath[] = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";

}  // namespace karvossa
