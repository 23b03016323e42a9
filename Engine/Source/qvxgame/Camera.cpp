/*
 * Builds a view and a projection matrix from the camera's position, direction and lens settings,
 * and converts between screen and world points for the orthographic case. The setters only store;
 * the matrices follow at the next Rebuild, which comes from Update or from GetProjectionMatrix
 * with a non-zero argument. The conversions work out the axes from the current fields and so need
 * no Rebuild first.
 */
#include "qvxgame/Camera.h"

#include <cmath>

#include "GeomUtil.h"

namespace qvxgame {

using qvxmath::Vec3;

namespace {
// Shared by all cameras; the short OrthoScreenToWorld takes it as the screen size.
float gLayoutW = 1280.0f, gLayoutH = 960.0f;
}

// Both sizes must be positive, or neither is taken.
void CCamera::SetLayoutSize(float w, float h) {
  if (w > 0 && h > 0) {
    gLayoutW = w;
    gLayoutH = h;
  }
}
float CCamera::GetLayoutWidth() { return gLayoutW; }
float CCamera::GetLayoutHeight() { return gLayoutH; }

CCamera::CCamera(CGameCore* core)
    : CBaseObject(core),
      // By default the view at the scene's distance spans the design layout.
      mFovH(2.0f * std::atan(640.0f / 1010.0f)),
      mFovV(2.0f * std::atan(480.0f / 1010.0f)) {
  // Makes both matrices usable before the first Update.
  Rebuild();
}

void CCamera::SetProjectionType(int type) { mType = type == PROJ_ORTHO ? PROJ_ORTHO : PROJ_PERSPECTIVE; }
void CCamera::SetFov(float h, float v) {
  // Each angle is checked by itself. It must stay below pi because Rebuild takes the tangent of
  // its half.
  if (h > 0 && h < 3.14f) mFovH = h;
  if (v > 0 && v < 3.14f) mFovV = v;
}
void CCamera::SetWideKoef(float x, float y) {
  if (x > 0) mWideX = x;
  if (y > 0) mWideY = y;
}
void CCamera::SetNear(float d) { mNear = d; }
void CCamera::SetFar(float d) { mFar = d; }
void CCamera::SetOrthoSize(float w, float h) {
  if (w > 0 && h > 0) {
    mOrthoW = w;
    mOrthoH = h;
  }
}
void CCamera::SetPosition3D(const Vec3& p) { mPosition = p; }
void CCamera::SetDirection3D(const Vec3& d, const Vec3& up) {
  mDirection = d;
  mUp = up;
}

long CCamera::Update(float, CMouseCursor*) {
  Rebuild();
  return 0;
}

const qvxmath::Mat4& CCamera::GetProjectionMatrix(int update) {
  if (update) Rebuild();
  return mProjection;
}

// Gives three unit axes square to each other. Looking straight down, forward (0,-1,0) with up
// (0,0,1) gives right (1,0,0). An up parallel to forward is replaced by Z, or by Y when forward
// itself is close to Z.
void CCamera::Axes(Vec3& right, Vec3& up, Vec3& forward) const {
  forward = geom::Normalized(mDirection, Vec3(0, -1, 0));
  Vec3 u = mUp - forward * geom::Dot(mUp, forward);
  u = geom::Normalized(u, std::fabs(forward.z) < 0.9f ? Vec3(0, 0, 1) : Vec3(0, 1, 0));
  // Left-handed: right = up x forward.
  right = geom::Normalized(geom::Cross(u, forward), Vec3(1, 0, 0));
  up = geom::Cross(forward, right);
}

void CCamera::Rebuild() {
  Vec3 r, u, f;
  Axes(r, u, f);
  mView = geom::Identity();
  const Vec3 cols[3] = {r, u, f};
  // Points are row vectors here, so the axes fill the columns and the last row moves the camera's
  // own position to zero.
  for (int c = 0; c < 3; ++c) {
    mView.m[0 * 4 + c] = c == 0 ? r.x : (c == 1 ? u.x : f.x);
    mView.m[1 * 4 + c] = c == 0 ? r.y : (c == 1 ? u.y : f.y);
    mView.m[2 * 4 + c] = c == 0 ? r.z : (c == 1 ? u.z : f.z);
    mView.m[3 * 4 + c] = -geom::Dot(cols[c], mPosition);
  }
  mProjection = qvxmath::Mat4();
  const float zn = mNear, zf = mFar;
  // Maps the near plane to depth 0 and the far plane to 1 after the divide; equal planes would
  // divide by zero.
  const float depth = (zf != zn) ? zf / (zf - zn) : 1.0f;
  if (mType == PROJ_ORTHO) {
    mProjection.m[0] = 2.0f / mOrthoW;
    mProjection.m[5] = 2.0f / mOrthoH;
    mProjection.m[10] = (zf != zn) ? 1.0f / (zf - zn) : 1.0f;
    mProjection.m[14] = (zf != zn) ? -zn / (zf - zn) : 0.0f;
    mProjection.m[15] = 1.0f;
  } else {
    // The tangent of the half angle puts the edge of the view at 1. With mWideX = 1 and the
    // default angle this is 1010/640, so a point 640 to the right at depth 1010 lands on 1.
    mProjection.m[0] = mWideX / std::tan(mFovH * 0.5f);
    mProjection.m[5] = mWideY / std::tan(mFovV * 0.5f);
    mProjection.m[10] = depth;
    // Copies the view depth into w, which the perspective divide needs.
    mProjection.m[11] = 1.0f;
    mProjection.m[14] = -zn * depth;
  }
}

// p is measured from the screen centre, with y along the camera's up; p.z is not used. The factors
// are world units per pixel: an ortho width of 1280 on a 640 wide screen gives 2, so p.x = 100
// lies 200 units to the right.
void CCamera::OrthoScreenToWorld(Vec3& out, float width2D, float height2D, const Vec3& p, int onPlane) const {
  Vec3 r, u, f;
  Axes(r, u, f);
  const float sx = width2D > 0 ? mOrthoW / width2D : 1.0f;
  const float sy = height2D > 0 ? mOrthoH / height2D : 1.0f;
  Vec3 w = mPosition + r * (p.x * sx) + u * (p.y * sy);
  if (onPlane) w = w - f * geom::Dot(w, f);  // onto the plane through the origin
  out = w;
}

void CCamera::OrthoScreenToWorld(Vec3& out, const Vec3& p, int onPlane) const {
  OrthoScreenToWorld(out, gLayoutW, gLayoutH, p, onPlane);
}

// The reverse of OrthoScreenToWorld. The distance along the view direction is lost, and z comes
// out as 0.
void CCamera::OrthoWorldToScreen(Vec3& out, float width2D, float height2D, const Vec3& world) const {
  Vec3 r, u, f;
  Axes(r, u, f);
  const Vec3 d = world - mPosition;
  const float sx = width2D > 0 ? mOrthoW / width2D : 1.0f;
  const float sy = height2D > 0 ? mOrthoH / height2D : 1.0f;
  out = Vec3(geom::Dot(d, r) / sx, geom::Dot(d, u) / sy, 0.0f);
}

}  // namespace qvxgame
