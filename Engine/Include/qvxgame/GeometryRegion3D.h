#pragma once
// The area a click mesh covers, seen from above; used by emitters to place
// particles over an object. A default region is empty.
#include <vector>

namespace qvxgame {

class CGeometryRegion3D {
 public:
  CGeometryRegion3D() = default;
  bool IsEmpty() const { return mTriangles.empty(); }

  // Triangles as nine floats each (three corners x, y, z).
  std::vector<float> mTriangles;
};

}  // namespace qvxgame
