/*
 * Holds a triangle mesh used for picking: given x and z, it finds the height of the surface there.
 * RefreshWorldTriangles turns the mesh into a flat list of world-space corners and its x and z
 * bounds, cached until the matrix version changes. The pick methods and CreateRegion call it first
 * and then work on that list alone.
 */
#include "qvxgame/TriangleObject3D.h"

#include <algorithm>
#include <cmath>

#include "GeomUtil.h"

namespace qvxgame {

CTriangleObject3D::CTriangleObject3D(CGameCore* core) : CBaseGeometryObject(core) {}

int CTriangleObject3D::LoadModel(const std::wstring& file, const wchar_t* name, int, int) {
  // Drops the cached triangles even if the load fails, since the matrix version alone would not
  // show that the mesh changed.
  mWorldVersion = ~0u;
  if (!LoadGeometryMesh(file, name, mMesh)) return 0;
  if (name != nullptr && *name != 0) SetName(name);
  LoadTransformForMesh();
  return 1;
}

void CTriangleObject3D::LoadTransformForMesh() { SetTransformFromMatrix(geom::ToMat4(mMesh.GetTransform())); }

void CTriangleObject3D::Release(int flags) {
  mMesh.Release();
  mRegion.Clear();
  mWorld.clear();
  mWorldVersion = ~0u;
  CBaseGeometryObject::Release(flags);
}

void CTriangleObject3D::RefreshWorldTriangles() const {
  if (mWorldVersion == mMatrixVersion) return;
  mWorldVersion = mMatrixVersion;
  mWorld.clear();
  // Nine floats per triangle: x, y and z of three corners. The loops elsewhere step by 9 for this
  // reason.
  mWorld.reserve(mMesh.GetCountTriangles() * 9);
  const qvxcore::SMatrix m = geom::ToSMatrix(mTemp);
  bool first = true;
  for (const auto& part : mMesh.Parts()) {
    // Leftover indices that don't fill a triangle are ignored: 8 indices give triangles at 0 and
    // 3.
    for (size_t i = 0; i + 2 < part.indices.size(); i += 3) {
      for (int k = 0; k < 3; ++k) {
        const qvxcore::SVertex& v = part.vertices[part.indices[i + static_cast<size_t>(k)]];
        const float in[3] = {v.x, v.y, v.z};
        float out[3];
        qvxcore::TransformPoint(m, in, out);
        mWorld.insert(mWorld.end(), out, out + 3);
        if (first) {
          mMinX = mMaxX = out[0];
          mMinZ = mMaxZ = out[2];
          first = false;
        } else {
          mMinX = std::min(mMinX, out[0]);
          mMaxX = std::max(mMaxX, out[0]);
          mMinZ = std::min(mMinZ, out[2]);
          mMaxZ = std::max(mMaxZ, out[2]);
        }
      }
    }
  }
}

int CTriangleObject3D::PickOrthoPointY(const qvxmath::Vec3& point, float& height) const {
  RefreshWorldTriangles();
  // With no triangles the bounds were not set by the refresh, so they must not be read.
  if (mWorld.empty()) return 0;
  const float x = point.x, z = point.z;
  // Edge points must hit, so the bounds test allows for rounding.
  const float slack = 1e-4f * (1.0f + std::max(std::fabs(x), std::fabs(z)));
  if (x < mMinX - slack || x > mMaxX + slack || z < mMinZ - slack || z > mMaxZ + slack) return 0;
  bool hit = false;
  float best = 0.0f;
  for (size_t t = 0; t + 9 <= mWorld.size(); t += 9) {
    const float* p = &mWorld[t];
    const double ax = p[0], az = p[2], bx = p[3], bz = p[5], cx = p[6], cz = p[8];
    const double d = (bx - ax) * (cz - az) - (bz - az) * (cx - ax);
    if (std::fabs(d) < 1e-12) continue;  // seen edge-on from above
    // Weights of the corners at the point, seen from above. For a (0,0), b (4,0), c (0,4) and
    // point (1,1), d is 16 and the weights are 0.5, 0.25 and 0.25; corner heights 0, 8 and 4 then
    // give 3.
    const double wa = ((bx - x) * (cz - z) - (bz - z) * (cx - x)) / d;
    const double wb = ((cx - x) * (az - z) - (cz - z) * (ax - x)) / d;
    const double wc = 1.0 - wa - wb;
    const double eps = -1e-6;
    if (wa < eps || wb < eps || wc < eps) continue;
    const float y = static_cast<float>(wa * p[1] + wb * p[4] + wc * p[7]);
    // Where surfaces lie above each other, the highest one wins.
    if (!hit || y > best) best = y;
    hit = true;
  }
  // On a miss the caller's height is left as it was.
  if (hit) height = best;
  return hit ? 1 : 0;
}

bool CTriangleObject3D::GetPickCentre(qvxmath::Vec3& out) const {
  RefreshWorldTriangles();
  if (mWorld.size() < 9) return false;
  out = qvxmath::Vec3((mMinX + mMaxX) * 0.5f, 0.0f, (mMinZ + mMaxZ) * 0.5f);
  float h = 0.0f;
  if (PickOrthoPointY(out, h)) {
    out.y = h;
    return true;
  }
  // The middle of the bounds can fall in a hole or outside a bent shape, so the centroid of the
  // first triangle is used instead.
  const float* p = mWorld.data();
  out = qvxmath::Vec3((p[0] + p[3] + p[6]) / 3.0f, (p[1] + p[4] + p[7]) / 3.0f, (p[2] + p[5] + p[8]) / 3.0f);
  return true;
}

// The region is built from the triangles as they stand now. RefreshWorldTriangles does not update
// it, so it needs another call after the object moves.
void CTriangleObject3D::CreateRegion() {
  RefreshWorldTriangles();
  mRegion.Clear();
  for (size_t t = 0; t + 9 <= mWorld.size(); t += 9) mRegion.AddTriangle(&mWorld[t], &mWorld[t + 3], &mWorld[t + 6]);
}

}  // namespace qvxgame
