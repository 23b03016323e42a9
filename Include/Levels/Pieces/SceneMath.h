#pragma once
// Small math the scene scripts share.
#include "qvxmath/Vec3.h"

// (1 - cos(pi t)) / 2 in single precision: 0 at 0, 1 at 1, slow at both ends.
float EaseInOutCos(float t);
// Turns the point about the vertical axis in place: x' = x cos a - z sin a,
// z' = z cos a + x sin a, y unchanged; an angle of exactly 0 leaves it as is.
void RotateVec3Y(qvxmath::Vec3& point, float angle);
// a + (b - a) t per coordinate.
qvxmath::Vec3 LerpVec3(const qvxmath::Vec3& a, const qvxmath::Vec3& b, float t);
