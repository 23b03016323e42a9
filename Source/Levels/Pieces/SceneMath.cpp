/*
 * Small maths helpers for moving and turning scene pieces.
 */
#include "Levels/Pieces/SceneMath.h"

#include <cmath>

float EaseInOutCos(float t) {
  constexpr float kPi = 3.14159265358979f;
  // Slow at both ends: 0.25 gives about 0.146, 0.5 gives 0.5.
  return (1.0f - std::cos(kPi * t)) * 0.5f;
}

void RotateVec3Y(qvxmath::Vec3& point, float angle) {
  if (angle == 0.0f) return;
  const float c = std::cos(angle), s = std::sin(angle);
  // Both results are computed before point is written, since each needs the old x and z.
  const float x = point.x * c - point.z * s;
  const float z = point.z * c + point.x * s;
  point.x = x;
  point.z = z;
}

qvxmath::Vec3 LerpVec3(const qvxmath::Vec3& a, const qvxmath::Vec3& b, float t) {
  return qvxmath::Vec3(a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t);
}
