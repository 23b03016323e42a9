#pragma once
// Small helpers shared by the scene objects: conversions between the mesh's
// plain matrices and qvxmath's, and vector arithmetic used in several places.
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "qvxcore/Mesh.h"
#include "qvxmath/Mat4.h"
#include "qvxmath/Vec3.h"

namespace qvxgame::geom {

inline qvxmath::Mat4 Identity() {
  qvxmath::Mat4 m;
  for (int i = 0; i < 16; ++i) m.m[i] = (i % 5 == 0) ? 1.0f : 0.0f;
  return m;
}
inline qvxmath::Mat4 ToMat4(const qvxcore::SMatrix& s) {
  qvxmath::Mat4 m;
  std::memcpy(m.m, s.data(), sizeof(m.m));
  return m;
}
inline qvxcore::SMatrix ToSMatrix(const qvxmath::Mat4& m) {
  qvxcore::SMatrix s;
  std::memcpy(s.data(), m.m, sizeof(m.m));
  return s;
}
inline qvxmath::Mat4 Mul(const qvxmath::Mat4& a, const qvxmath::Mat4& b) {
  return ToMat4(qvxcore::MultiplyMatrix(ToSMatrix(a), ToSMatrix(b)));
}
inline qvxmath::Mat4 Translation(float x, float y, float z) {
  qvxmath::Mat4 m = Identity();
  m.m[12] = x;
  m.m[13] = y;
  m.m[14] = z;
  return m;
}
inline qvxmath::Vec3 Transform(const qvxmath::Mat4& m, const qvxmath::Vec3& v) {
  const float in[3] = {v.x, v.y, v.z};
  float out[3];
  qvxcore::TransformPoint(ToSMatrix(m), in, out);
  return qvxmath::Vec3(out[0], out[1], out[2]);
}
inline float Dot(const qvxmath::Vec3& a, const qvxmath::Vec3& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
inline qvxmath::Vec3 Cross(const qvxmath::Vec3& a, const qvxmath::Vec3& b) {
  return qvxmath::Vec3(a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x);
}
inline float Length(const qvxmath::Vec3& v) { return std::sqrt(Dot(v, v)); }
// The unit vector, or "fallback" for a (near) zero or non-finite one.
inline qvxmath::Vec3 Normalized(const qvxmath::Vec3& v, const qvxmath::Vec3& fallback) {
  const float len = Length(v);
  if (!(len > 1e-12f) || !std::isfinite(len)) return fallback;
  return qvxmath::Vec3(v.x / len, v.y / len, v.z / len);
}

}  // namespace qvxgame::geom

namespace qvxgame {
// The sub-object "name" of a geometry file (null or empty: every mesh of
// the file) as a mesh; logs and answers false when it cannot.
bool LoadGeometryMesh(const std::wstring& file, const wchar_t* name, qvxcore::CMesh& out);
// The points of a named point set in its node's own space, and the node's
// global matrix; logs and answers false when it cannot.
bool ReadPointSet(const std::wstring& file, const std::wstring& name, std::vector<qvxmath::Vec3>& points,
                  qvxcore::SMatrix& transform);
}  // namespace qvxgame
