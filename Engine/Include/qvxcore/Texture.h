#pragma once
// A handle to a texture of the render system; a default handle is empty.
// (The render system fills in what a handle refers to.)
#include <string>

namespace qvxcore {

class CTexture {
 public:
  CTexture() = default;
  bool IsEmpty() const { return mId == 0; }
  unsigned Id() const { return mId; }

 protected:
  unsigned mId = 0;
};

}  // namespace qvxcore
