#pragma once
// Float 3-vector: positions, directions and scales. x right, y depth, z up.

#pragma GCC visibility push(default)

namespace qvxmath {

class Mat4;

class Vec3 {
 public:
  Vec3() = default;
  Vec3(float ax, float ay, float az) : x(ax), y(ay), z(az) {}

  // x*x + y*y + z*z.
  float LengthSquared() const { return x * x + y * y + z * z; }
  // A unit vector answers exactly 1 without a square root.
  float Length() const;
  // Divides by the length in place; a zero vector is left as it is.
  Vec3& Normalize();

  Vec3 operator+(const Vec3& o) const { return Vec3(x + o.x, y + o.y, z + o.z); }
  Vec3 operator-(const Vec3& o) const { return Vec3(x - o.x, y - o.y, z - o.z); }
  Vec3 operator-() const { return Vec3(-x, -y, -z); }
  Vec3 operator*(float s) const { return Vec3(x * s, y * s, z * s); }
  Vec3& operator+=(const Vec3& o) {
    x += o.x;
    y += o.y;
    z += o.z;
    return *this;
  }
  Vec3& operator-=(const Vec3& o) {
    x -= o.x;
    y -= o.y;
    z -= o.z;
    return *this;
  }
  Vec3& operator*=(float s) {
    x *= s;
    y *= s;
    z *= s;
    return *this;
  }

  float x = 0.0f;
  float y = 0.0f;
  float z = 0.0f;
};

inline Vec3 operator*(float s, const Vec3& v) { return v * s; }

inline float Vec3Dot(const Vec3& a, const Vec3& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }

// out = a x b. Safe when out is a or b.
Vec3& Vec3Cross(Vec3& out, const Vec3& a, const Vec3& b);

// The point v as the row vector (x, y, z, 1) times m, divided by the
// resulting w when that is neither 0 nor 1. Safe when out is v.
Vec3& Vec3TransformCoord(Vec3& out, const Vec3& v, const Mat4& m);

// The direction v as the row vector (x, y, z, 0) times m: rotation and
// scale only, no translation. Safe when out is v.
Vec3& Vec3TransformNormal(Vec3& out, const Vec3& v, const Mat4& m);

}  // namespace qvxmath

#pragma GCC visibility pop
