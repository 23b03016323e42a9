#pragma once
// The engine's math value types in one include.
#include "qvxmath/Mat4.h"
#include "qvxmath/Rect2.h"
#include "qvxmath/Vec3.h"
#include "qvxmath/Vec4.h"
