#pragma once
// A rectangle given by its corners; width and height always follow from the
// corners. The two scale factors are carried along with it (1 unless set).

#pragma GCC visibility push(default)

namespace qvxmath {

class Rect2 {
 public:
  Rect2() : Rect2(0.0f, 0.0f, 0.0f, 0.0f) {}
  Rect2(float aLeft, float aTop, float aRight, float aBottom);

  // Copies the corners and the two scale factors, derives width and height.
  Rect2& Assign(const Rect2& other);

  float left;
  float top;
  float right;
  float bottom;
  float width;
  float height;
  float scaleX;
  float scaleY;
};

}  // namespace qvxmath

#pragma GCC visibility pop
