/*
 * Measures, normalizes, crosses and transforms 3D vectors, treating a vector as a row multiplied
 * by a Mat4, so row 3 of the matrix holds the translation.
 */
#include "qvxmath/Vec3.h"

#include <cmath>

#include "qvxmath/Mat4.h"

namespace qvxmath {

float Vec3::Length() const {
  const float sq = LengthSquared();
  if (sq == 1.0f) return 1.0f;
  return std::sqrt(sq);
}

Vec3& Vec3::Normalize() {
  const float len = Length();
  // Covers the zero vector and one so short that its squared length
  // underflows: both stay as they are rather than turning into infinities.
  if (len == 0.0f) return *this;
  x /= len;
  y /= len;
  z /= len;
  return *this;
}

Vec3& Vec3Cross(Vec3& out, const Vec3& a, const Vec3& b) {
  // All three components are computed before out is written, so out may be a or b.
  const float cx = a.y * b.z - a.z * b.y;
  const float cy = a.z * b.x - a.x * b.z;
  const float cz = a.x * b.y - a.y * b.x;
  out.x = cx;
  out.y = cy;
  out.z = cz;
  return out;
}

Vec3& Vec3TransformCoord(Vec3& out, const Vec3& v, const Mat4& m) {
  const float px = v.x * m(0, 0) + v.y * m(1, 0) + v.z * m(2, 0) + m(3, 0);
  const float py = v.x * m(0, 1) + v.y * m(1, 1) + v.z * m(2, 1) + m(3, 1);
  const float pz = v.x * m(0, 2) + v.y * m(1, 2) + v.z * m(2, 2) + m(3, 2);
  const float pw = v.x * m(0, 3) + v.y * m(1, 3) + v.z * m(2, 3) + m(3, 3);
  // The divide is needed only for a w other than 0 and 1: (2, 4, 6) with w 2 becomes (1, 2, 3).
  // With w 0 the undivided values are returned.
  if (pw != 0.0f && pw != 1.0f) {
    out = Vec3(px / pw, py / pw, pz / pw);
  } else {
    out = Vec3(px, py, pz);
  }
  return out;
}

// Row 3 is left out, so translation does not affect a direction; scale still changes its length.
Vec3& Vec3TransformNormal(Vec3& out, const Vec3& v, const Mat4& m) {
  const float px = v.x * m(0, 0) + v.y * m(1, 0) + v.z * m(2, 0);
  const float py = v.x * m(0, 1) + v.y * m(1, 1) + v.z * m(2, 1);
  const float pz = v.x * m(0, 2) + v.y * m(1, 2) + v.z * m(2, 2);
  out = Vec3(px, py, pz);
  return out;
}

}  // namespace qvxmath
