/*
 * Prints vectors as parenthesised lists and scales them to unit length.
 */
#include "base/vector.h"

namespace karvossa {

std::ostream& operator<<(std::ostream& out, Vector2i v) { return out << "(" << v.x << ", " << v.y << ")"; }

std::ostream& operator<<(std::ostream& out, Vector3 v) {
  return out << "(" << v.x << ", " << v.y << ", " << v.z << ")";
}

Vector3 Vector3::normalized() const {
  const float len = length(*this);
  // (3, 0, 4) has length 5 and gives (0.6, 0, 0.8); a zero vector gives straight up.
  if (len < 1e-6f) return {0, 1, 0};
  return *this / len;
}

}  // namespace karvossa
