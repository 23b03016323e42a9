#pragma once
// Float 4-vector: colours (r, g, b, a as x, y, z, w) and homogeneous points.

#pragma GCC visibility push(default)

namespace qvxmath {

class Mat4;

class Vec4 {
 public:
  Vec4() = default;
  Vec4(float ax, float ay, float az, float aw) : x(ax), y(ay), z(az), w(aw) {}

  float x = 0.0f;
  float y = 0.0f;
  float z = 0.0f;
  float w = 0.0f;
};

// out = v (a row vector) times m. Safe when out is v.
Vec4& Vec4Transform(Vec4& out, const Vec4& v, const Mat4& m);

}  // namespace qvxmath

#pragma GCC visibility pop
