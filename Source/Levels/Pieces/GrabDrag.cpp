/*
 * Drags a piece at a fixed height, keeping the offset it had from the cursor when grabbed.
 */
#include "Levels/Pieces/GrabDrag.h"

void CGrabDrag::Grab(int index, const qvxmath::Vec3& cursor, const qvxmath::Vec3& place) {
  mIndex = index;
  mOffset = qvxmath::Vec3(place.x - cursor.x, 0.0f, place.z - cursor.z);
  mHeight = place.y;
}

qvxmath::Vec3 CGrabDrag::Follow(const qvxmath::Vec3& cursor) const {
  return qvxmath::Vec3(cursor.x + mOffset.x, mHeight, cursor.z + mOffset.z);
}

// Returns the held index and leaves -1, so a second call returns -1.
int CGrabDrag::Release() {
  const int index = mIndex;
  mIndex = -1;
  return index;
}
