#pragma once
// A handle to a texture of the render system; a default handle is empty.
// Handles are plain values: the render system owns what they refer to and
// shares a loaded file between the handles that load it.
#include <string>

#pragma GCC visibility push(default)

namespace qvxcore {

// A locked level: rows of 32-bit A8R8G8B8 texels (B, G, R, A in memory).
struct SLockedRect {
  int Pitch = 0;
  void* pBits = nullptr;
};

class CTexture {
 public:
  CTexture() = default;
  bool IsEmpty() const { return mId == 0; }
  unsigned Id() const { return mId; }

  // Makes a texture loaded without "create now" ready for drawing (uploads it).
  bool Load();
  // Frees the device copy, keeping the handle; Load brings it back.
  void UnLoad();
  // Gives the handle back to the render system; the handle becomes empty.
  void Release();
  bool IsLoaded() const;

  int GetWidth() const;  // allocated size
  int GetHeight() const;
  int GetFormat() const;  // 21 (A8R8G8B8) for every texture here, 0 for an empty one
  // The part of the texture the image fills (1, 1 here).
  float GetU() const { return mU; }
  float GetV() const { return mV; }
  // The image's real size as read by GetTextureRealSize (0 when unknown).
  int mRealWidth = 0;
  int mRealHeight = 0;

  bool LockRect(int level, SLockedRect& out, int flags = 0);
  bool UnlockRect(int level = 0);

  // For the render system.
  void SetId(unsigned id) { mId = id; }

 protected:
  unsigned mId = 0;
  float mU = 1.0f;
  float mV = 1.0f;
};

}  // namespace qvxcore

#pragma GCC visibility pop
