/*
 * Builds and copies rectangles whose width and height are derived from their edges.
 */
#include "qvxmath/Rect2.h"

#include <cmath>

namespace qvxmath {

Rect2::Rect2(float aLeft, float aTop, float aRight, float aBottom)
    : left(aLeft),
      top(aTop),
      right(aRight),
      bottom(aBottom),
      width(std::fabs(aRight - aLeft)),
      height(std::fabs(aBottom - aTop)),
      scaleX(1.0f),
      scaleY(1.0f) {}

Rect2& Rect2::Assign(const Rect2& other) {
  left = other.left;
  top = other.top;
  right = other.right;
  bottom = other.bottom;
  scaleX = other.scaleX;
  scaleY = other.scaleY;
  // Recomputed from the edges rather than copied; fabs keeps the size non-negative when edges are
  // swapped: left 10 and right 4 give 6.
  width = std::fabs(right - left);
  height = std::fabs(bottom - top);
  return *this;
}

}  // namespace qvxmath
