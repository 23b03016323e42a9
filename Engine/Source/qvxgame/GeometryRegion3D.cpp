/*
 * Holds a region made of triangles, measured in the xz plane, and answers bounds, containment and
 * random points. AddTriangle stores nine floats per triangle and one running area total in
 * mCumulative, so both arrays must grow together. RandomPoint uses those totals to pick triangles
 * in proportion to their area.
 */
#include "qvxgame/GeometryRegion3D.h"

#include <algorithm>
#include <cmath>

namespace qvxgame {

namespace {
double Cross2(double ax, double az, double bx, double bz) { return ax * bz - az * bx; }
}  // namespace

void CGeometryRegion3D::Clear() {
  mTriangles.clear();
  mCumulative.clear();
  mArea = 0.0f;
}

void CGeometryRegion3D::AddTriangle(const float a[3], const float b[3], const float c[3]) {
  mTriangles.insert(mTriangles.end(), {a[0], a[1], a[2], b[0], b[1], b[2], c[0], c[1], c[2]});
  // Half the cross product of two edges, with y left out. A triangle standing upright therefore
  // adds no area.
  const double area = 0.5 * std::fabs(Cross2(b[0] - a[0], b[2] - a[2], c[0] - a[0], c[2] - a[2]));
  mArea += std::isfinite(area) ? static_cast<float>(area) : 0.0f;
  mCumulative.push_back(mArea);
}

bool CGeometryRegion3D::GetBounds(float minOut[3], float maxOut[3]) const {
  if (mTriangles.empty()) {
    for (int i = 0; i < 3; ++i) minOut[i] = maxOut[i] = 0.0f;
    return false;
  }
  for (int i = 0; i < 3; ++i) minOut[i] = maxOut[i] = mTriangles[static_cast<size_t>(i)];
  for (size_t k = 0; k < mTriangles.size(); ++k) {
    const int axis = static_cast<int>(k % 3);
    minOut[axis] = std::min(minOut[axis], mTriangles[k]);
    maxOut[axis] = std::max(maxOut[axis], mTriangles[k]);
  }
  return true;
}

// Height is ignored. Each triangle is tested by its barycentric weights, and dividing by the
// signed d makes either winding work. The small tolerance keeps points on a shared edge from
// falling between two triangles.
bool CGeometryRegion3D::Contains(float x, float z) const {
  for (size_t t = 0; t + 9 <= mTriangles.size(); t += 9) {
    const float* p = &mTriangles[t];
    const double d = Cross2(p[3] - p[0], p[5] - p[2], p[6] - p[0], p[8] - p[2]);
    if (std::fabs(d) < 1e-12) continue;
    const double w0 = Cross2(p[3] - x, p[5] - z, p[6] - x, p[8] - z) / d;
    const double w1 = Cross2(p[6] - x, p[8] - z, p[0] - x, p[2] - z) / d;
    const double w2 = 1.0 - w0 - w1;
    const double eps = -1e-6;
    if (w0 >= eps && w1 >= eps && w2 >= eps) return true;
  }
  return false;
}

bool CGeometryRegion3D::RandomPoint(float u0, float u1, float u2, float out[3]) const {
  if (!(mArea > 0.0f) || mCumulative.empty()) return false;
  const float target = std::clamp(u0, 0.0f, 1.0f) * mArea;
  // Finds the first total above the target. Areas 1 and 3 give totals 1 and 4, so u0 0.5 gives
  // target 2 and picks the second triangle.
  size_t i =
      static_cast<size_t>(std::upper_bound(mCumulative.begin(), mCumulative.end(), target) - mCumulative.begin());
  // With u0 at 1 the target equals the full area and the search runs off the end.
  if (i >= mCumulative.size()) i = mCumulative.size() - 1;
  // Skip triangles without area (their cumulative value equals the previous).
  while (i > 0 && mCumulative[i] == mCumulative[i - 1]) --i;
  float s = std::clamp(u1, 0.0f, 1.0f), t = std::clamp(u2, 0.0f, 1.0f);
  // Folds the far half of the parallelogram back into the triangle, which keeps the spread even:
  // 0.8 and 0.6 become 0.2 and 0.4.
  if (s + t > 1.0f) {
    s = 1.0f - s;
    t = 1.0f - t;
  }
  const float* p = &mTriangles[i * 9];
  for (int k = 0; k < 3; ++k) out[k] = p[k] + s * (p[3 + k] - p[k]) + t * (p[6 + k] - p[k]);
  return true;
}

}  // namespace qvxgame
