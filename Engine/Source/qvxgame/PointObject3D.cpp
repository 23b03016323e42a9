/*
 * Reads a named set of points from a glTF file and serves it in world space. LoadModel keeps the
 * untransformed points and hands the node's matrix to the base class; GetListPoint later puts the
 * points through mTemp. The world copy is cached and rebuilt when mMatrixVersion differs from the
 * version it was built with, so moving the object costs nothing until points are asked for.
 */
#include "qvxgame/PointObject3D.h"

#include "GeomUtil.h"
#include "qvxcore/GltfReader.h"
#include "qvxcore/Log.h"
#include "qvxfile/FileSystem.h"

namespace qvxgame {

// The local points and the node transform of a named point set.
bool ReadPointSet(const std::wstring& file, const std::wstring& name, std::vector<qvxmath::Vec3>& points,
                  qvxcore::SMatrix& transform) {
  points.clear();
  transform = qvxcore::IdentityMatrix();
  auto scene = qvxcore::LoadGltfFile(file, qvxfile::FT_MODEL);
  if (!scene) return false;
  const int node = scene->FindNode(name);
  if (node < 0) {
    KEST_LOG_ERROR(L"No find point set %s in file %s", name.c_str(), file.c_str());
    return false;
  }
  const qvxcore::SGltfNode& n = scene->nodes[static_cast<size_t>(node)];
  if (n.mesh < 0) {
    KEST_LOG_ERROR(L"Point set %s in file %s has no points", name.c_str(), file.c_str());
    return false;
  }
  for (const auto& p : scene->meshes[static_cast<size_t>(n.mesh)].points) points.emplace_back(p[0], p[1], p[2]);
  transform = n.global;
  if (points.empty()) {
    KEST_LOG_ERROR(L"Point set %s in file %s has no points", name.c_str(), file.c_str());
    return false;
  }
  return true;
}

CPointObject3D::CPointObject3D(CGameCore* core) : CBaseGeometryObject(core), mFileTransform(geom::Identity()) {}

int CPointObject3D::LoadModel(const std::wstring& file, const wchar_t* name, int, int) {
  // Forces a rebuild: a new set with the same number of points would otherwise pass the size test
  // in GetListPoint and return the old positions.
  mWorldVersion = ~0u;
  const std::wstring n = name ? name : L"";
  qvxcore::SMatrix t;
  if (!ReadPointSet(file, n, mLocal, t)) {
    mLocal.clear();
    return 0;
  }
  SetName(n);
  mFileTransform = geom::ToMat4(t);
  LoadTransformForMesh();
  return 1;
}

void CPointObject3D::LoadTransformForMesh() { SetTransformFromMatrix(mFileTransform); }

void CPointObject3D::Release(int flags) {
  mLocal.clear();
  mWorldPoints.clear();
  mWorldVersion = ~0u;
  mFileTransform = geom::Identity();
  CBaseGeometryObject::Release(flags);
}

const std::vector<qvxmath::Vec3>& CPointObject3D::GetListPoint() const {
  // The size test also catches a failed load, which empties mLocal without touching the cached
  // points.
  if (mWorldVersion != mMatrixVersion || mWorldPoints.size() != mLocal.size()) {
    mWorldVersion = mMatrixVersion;
    mWorldPoints.clear();
    for (const auto& p : mLocal) mWorldPoints.push_back(geom::Transform(mTemp, p));
  }
  return mWorldPoints;
}

// An index past the end gives the origin, which a caller can't tell from a real point there.
qvxmath::Vec3 CPointObject3D::GetPoint(size_t i) const {
  const auto& list = GetListPoint();
  return i < list.size() ? list[i] : qvxmath::Vec3(0, 0, 0);
}

}  // namespace qvxgame
