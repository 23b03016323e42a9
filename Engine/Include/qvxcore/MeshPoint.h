#pragma once
// A point set as the render system hands it out: each point with its place
// in the file's space and a matrix that puts a model there (the node's
// rotation and scale, the point's position).
#include <string>
#include <vector>

#include "qvxmath/Mat4.h"
#include "qvxmath/Vec3.h"

#pragma GCC visibility push(default)

namespace qvxcore {

struct SMeshPointInfo {
  qvxmath::Vec3 position;
  qvxmath::Mat4 matrix;
};

class CMeshPoint {
 public:
  CMeshPoint() = default;
  // Loads the points of the sub-object "name" of a point-set file. Returns
  // 0, negative (logged) on failure, when the set is then empty.
  long Load(const std::wstring& file, const std::wstring& name, int flags = 0);
  const std::vector<SMeshPointInfo>& GetListPoint() const { return mPoints; }
  size_t GetCountPoint() const { return mPoints.size(); }
  bool IsEmpty() const { return mPoints.empty(); }
  void Release() { mPoints.clear(); }

 private:
  std::vector<SMeshPointInfo> mPoints;
};

}  // namespace qvxcore

#pragma GCC visibility pop
