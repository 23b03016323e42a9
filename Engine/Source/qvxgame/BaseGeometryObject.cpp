/*
 * Keeps an object's position, direction, up vector and scale and builds its matrix from them. The
 * setters store their value and then run UpdateTempMatrix, so mTemp is current after each of them
 * except SetRender2D, which doesn't touch the matrix. The own transform is multiplied by mLocation
 * and then by mWorld. Derived classes redefine UpdateTempMatrix to hand the result on to what they
 * contain.
 */
#include "qvxgame/BaseGeometryObject.h"

#include <cmath>

#include "GeomUtil.h"

namespace qvxgame {

using qvxmath::Vec3;

CBaseGeometryObject::CBaseGeometryObject(CGameCore* core)
    : CBaseObject(core), mLocation(geom::Identity()), mWorld(geom::Identity()), mTemp(geom::Identity()) {}

void CBaseGeometryObject::UpdateTempMatrix() {
  const Vec3 d = geom::Normalized(mDirection, Vec3(1, 0, 0));
  // Up made square to the direction; a parallel up falls back to a default.
  Vec3 u = mUp - d * geom::Dot(mUp, d);
  // The fallback must not be parallel to d itself, so Z replaces Y when d is nearly vertical. With
  // d and up both (0,1,0), u becomes (0,0,1) and the third axis (1,0,0).
  Vec3 fallback = std::fabs(d.y) < 0.9f ? Vec3(0, 1, 0) : Vec3(0, 0, 1);
  fallback = fallback - d * geom::Dot(fallback, d);
  u = geom::Normalized(u, geom::Normalized(fallback, Vec3(0, 0, 1)));
  const Vec3 w = geom::Cross(d, u);
  // The axes are the matrix rows, so scale x works along the direction, y along up and z along the
  // third axis. The default direction and up give the identity.
  const Vec3 rows[3] = {d * mScale.x, u * mScale.y, w * mScale.z};
  qvxmath::Mat4 own = geom::Identity();
  for (int r = 0; r < 3; ++r) {
    own.m[r * 4 + 0] = rows[r].x;
    own.m[r * 4 + 1] = rows[r].y;
    own.m[r * 4 + 2] = rows[r].z;
  }
  own.m[12] = mPosition.x;
  own.m[13] = mPosition.y;
  own.m[14] = mPosition.z;
  mTemp = geom::Mul(geom::Mul(own, mLocation), mWorld);
  // Counts rebuilds, including those that yield the same matrix as before.
  ++mMatrixVersion;
}

void CBaseGeometryObject::SetWorldMatrix3D(const qvxmath::Mat4& world) {
  mWorld = world;
  UpdateTempMatrix();
}

void CBaseGeometryObject::SetRender2D(bool on) { mRender2D = on; }

void CBaseGeometryObject::SetPosition3D(const Vec3& p) {
  mPosition = p;
  UpdateTempMatrix();
}
// The add and single-axis forms end in SetPosition3D, so a move costs one rebuild.
void CBaseGeometryObject::AddPosition3D(const Vec3& d) { SetPosition3D(mPosition + d); }
void CBaseGeometryObject::SetPositionX3D(float v) { SetPosition3D(Vec3(v, mPosition.y, mPosition.z)); }
void CBaseGeometryObject::SetPositionY3D(float v) { SetPosition3D(Vec3(mPosition.x, v, mPosition.z)); }
void CBaseGeometryObject::SetPositionZ3D(float v) { SetPosition3D(Vec3(mPosition.x, mPosition.y, v)); }
void CBaseGeometryObject::AddPositionX3D(float d) { SetPositionX3D(mPosition.x + d); }
void CBaseGeometryObject::AddPositionY3D(float d) { SetPositionY3D(mPosition.y + d); }
void CBaseGeometryObject::AddPositionZ3D(float d) { SetPositionZ3D(mPosition.z + d); }

void CBaseGeometryObject::SetDirection3D(const Vec3& direction) {
  mDirection = direction;
  UpdateTempMatrix();
}
void CBaseGeometryObject::SetDirection3D(const Vec3& direction, const Vec3& up) {
  mDirection = direction;
  mUp = up;
  UpdateTempMatrix();
}
void CBaseGeometryObject::SetUp3D(const Vec3& up) {
  mUp = up;
  UpdateTempMatrix();
}

// The angle is in radians, and a positive one turns +X towards +Z: (1,0,0) turned by a quarter
// circle becomes (0,0,1). Up turns along with the direction, so the angle between them stays the
// same.
void CBaseGeometryObject::RotateAxisY(float angle) {
  const float c = std::cos(angle), s = std::sin(angle);
  auto turn = [&](const Vec3& v) { return Vec3(v.x * c - v.z * s, v.y, v.x * s + v.z * c); };
  mDirection = turn(mDirection);
  mUp = turn(mUp);
  UpdateTempMatrix();
}

void CBaseGeometryObject::SetScale(const Vec3& s) {
  mScale = s;
  UpdateTempMatrix();
}
void CBaseGeometryObject::SetScaleX(float s) { SetScale(Vec3(s, mScale.y, mScale.z)); }
void CBaseGeometryObject::SetScaleY(float s) { SetScale(Vec3(mScale.x, s, mScale.z)); }
void CBaseGeometryObject::SetScaleZ(float s) { SetScale(Vec3(mScale.x, mScale.y, s)); }

void CBaseGeometryObject::SetLocationMatrix(const qvxmath::Mat4& m) {
  mLocation = m;
  UpdateTempMatrix();
}

// Splits a matrix into the fields UpdateTempMatrix builds from: row lengths become the scale, the
// first two rows the direction and up, and the last row the position. Rows that aren't square to
// each other don't survive, because the rebuild squares them. mLocation and mWorld are left alone
// and still apply on top. A third row of (0,0,-1) with default first rows gives scale z = -1,
// which rebuilds the same row.
void CBaseGeometryObject::SetTransformFromMatrix(const qvxmath::Mat4& m) {
  const Vec3 r0(m.m[0], m.m[1], m.m[2]), r1(m.m[4], m.m[5], m.m[6]), r2(m.m[8], m.m[9], m.m[10]);
  const float sx = geom::Length(r0), sy = geom::Length(r1);
  float sz = geom::Length(r2);
  mDirection = geom::Normalized(r0, Vec3(1, 0, 0));
  mUp = geom::Normalized(r1, Vec3(0, 1, 0));
  // A mirrored third axis keeps its sign in the scale.
  if (geom::Dot(geom::Cross(mDirection, mUp), r2) < 0.0f) sz = -sz;
  mScale = Vec3(sx, sy, sz);
  mPosition = Vec3(m.m[12], m.m[13], m.m[14]);
  UpdateTempMatrix();
}

void CBaseGeometryObject::Release(int flags) {
  mPosition = Vec3(0, 0, 0);
  mDirection = Vec3(1, 0, 0);
  mUp = Vec3(0, 1, 0);
  mScale = Vec3(1, 1, 1);
  mLocation = geom::Identity();
  mWorld = geom::Identity();
  mRender2D = false;
  // The fields are set directly above, so one rebuild at the end serves them all.
  UpdateTempMatrix();
  CBaseObject::Release(flags);
}

}  // namespace qvxgame
