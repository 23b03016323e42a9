#pragma once
// A drag with a grab offset: the piece keeps the offset between its place
// and the point where it was grabbed, so it does not jump to the cursor.
#include "qvxmath/Vec3.h"

class CGrabDrag {
 public:
  // Starts dragging piece "index" grabbed at "cursor" while it stands at "place".
  void Grab(int index, const qvxmath::Vec3& cursor, const qvxmath::Vec3& place);
  // The place of the dragged piece for the cursor at "cursor" (x and z move,
  // the piece's height is kept).
  qvxmath::Vec3 Follow(const qvxmath::Vec3& cursor) const;
  // Ends the drag; the index that was dragged (-1 when none).
  int Release();
  bool IsDragging() const { return mIndex >= 0; }
  int Index() const { return mIndex; }
  const qvxmath::Vec3& Offset() const { return mOffset; }

 private:
  int mIndex = -1;
  qvxmath::Vec3 mOffset;
  float mHeight = 0.0f;
};
