#pragma once
// The area a click mesh covers, seen from above (projected along y onto the
// x-z plane); used by emitters to place particles over an object. A default
// region is empty.
#include <cstddef>
#include <vector>

#pragma GCC visibility push(default)

namespace qvxgame {

class CGeometryRegion3D {
 public:
  CGeometryRegion3D() = default;
  bool IsEmpty() const { return mTriangles.empty(); }

  void Clear();
  // Adds one triangle (three corners x, y, z); triangles without area seen
  // from above are kept but never chosen by RandomPoint.
  void AddTriangle(const float a[3], const float b[3], const float c[3]);
  std::size_t GetCountTriangles() const { return mTriangles.size() / 9; }
  // The projected area in the x-z plane.
  float GetArea() const { return mArea; }
  // Bounds of the corners; false when empty.
  bool GetBounds(float minOut[3], float maxOut[3]) const;
  // Whether (x, z) lies in a triangle, edges included.
  bool Contains(float x, float z) const;
  // A point of the region for three numbers in [0, 1): the first picks a
  // triangle by area, the other two a place in it. False when the region
  // has no area.
  bool RandomPoint(float u0, float u1, float u2, float out[3]) const;

  // Triangles as nine floats each (three corners x, y, z).
  std::vector<float> mTriangles;

 private:
  std::vector<float> mCumulative;  // running projected area per triangle
  float mArea = 0.0f;
};

}  // namespace qvxgame

#pragma GCC visibility pop
