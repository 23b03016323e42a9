/*
 * Loads a named point set and turns each local point into an entry whose matrix is the set's own
 * with the transformed point as its translation; a failed read returns -1 and leaves the list
 * empty.
 */
#include "qvxcore/MeshPoint.h"

#include "qvxgame/GeomUtil.h"

namespace qvxcore {

long CMeshPoint::Load(const std::wstring& file, const std::wstring& name, int) {
  mPoints.clear();
  std::vector<qvxmath::Vec3> local;
  SMatrix t;
  if (!qvxgame::ReadPointSet(file, name, local, t)) return -1;
  const qvxmath::Mat4 m = qvxgame::geom::ToMat4(t);
  for (const auto& p : local) {
    SMeshPointInfo info;
    info.position = qvxgame::geom::Transform(m, p);
    info.matrix = m;
    info.matrix.m[12] = info.position.x;
    info.matrix.m[13] = info.position.y;
    info.matrix.m[14] = info.position.z;
    mPoints.push_back(info);
  }
  return 0;
}

}  // namespace qvxcore
