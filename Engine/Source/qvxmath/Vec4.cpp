/*
 * Multiplies a four-component row vector by a Mat4, leaving the resulting w undivided.
 */
#include "qvxmath/Vec4.h"

#include "qvxmath/Mat4.h"

namespace qvxmath {

Vec4& Vec4Transform(Vec4& out, const Vec4& v, const Mat4& m) {
  // Built in r so that out may be v.
  Vec4 r;
  r.x = v.x * m(0, 0) + v.y * m(1, 0) + v.z * m(2, 0) + v.w * m(3, 0);
  r.y = v.x * m(0, 1) + v.y * m(1, 1) + v.z * m(2, 1) + v.w * m(3, 1);
  r.z = v.x * m(0, 2) + v.y * m(1, 2) + v.z * m(2, 2) + v.w * m(3, 2);
  r.w = v.x * m(0, 3) + v.y * m(1, 3) + v.z * m(2, 3) + v.w * m(3, 3);
  out = r;
  return out;
}

}  // namespace qvxmath
