#pragma once
// A vertex buffer of the render system: vertices in one of the flexible
// vertex formats (position, optional normal, optional diffuse colour, one
// texture coordinate set), written through Lock / Unlock and drawn by
// CRenderSystem::DrawPrimitive after SetStreamSource.
#include <cstdint>
#include <string>
#include <vector>

#pragma GCC visibility push(default)

namespace qvxcore {

// Flexible vertex format bits understood here.
enum : uint32_t {
  FVF_XYZ = 0x002,
  FVF_NORMAL = 0x010,
  FVF_DIFFUSE = 0x040,
  FVF_TEX1 = 0x100,
};

// Bytes of one vertex of a format; 0 for a format with none of these parts.
int FvfStride(uint32_t fvf);

class CVertexBuffer {
 public:
  CVertexBuffer() = default;
  // Creates room for "bytes" bytes of vertices "stride" bytes apart. Negative
  // on a bad size or a stride that does not fit the format.
  long Create(int bytes, int stride, int usage, uint32_t fvf, int pool);
  // A pointer to "size" bytes from "offset" (size 0: to the end). Negative when
  // the range is outside the buffer or the buffer is locked already.
  long Lock(int offset, int size, void** data, int flags = 0);
  long Unlock();
  void Release();

  bool IsCreated() const { return !mData.empty(); }
  bool IsLocked() const { return mLocked; }
  int GetSize() const { return int(mData.size()); }
  int GetStride() const { return mStride; }
  uint32_t GetFVF() const { return mFvf; }
  int GetVertexCount() const { return mStride ? int(mData.size()) / mStride : 0; }
  const uint8_t* Data() const { return mData.data(); }

 private:
  std::vector<uint8_t> mData;
  int mStride = 0;
  uint32_t mFvf = 0;
  bool mLocked = false;
};

// The shared-buffer bookkeeping the program configures at start-up.
class CVertexBufferManager {
 public:
  // Reserves a shared buffer for a format; negative for a bad format or size.
  long AddInfoBuffer(int kind, uint32_t fvf, int pool, int bytes);
  void SetSaveDirectory(const std::wstring& folder) { mSaveDirectory = folder; }
  const std::wstring& GetSaveDirectory() const { return mSaveDirectory; }
  // Writes the reserved buffers to the log.
  void AddLogInfoForBuffers() const;
  int CountBuffers() const { return int(mBuffers.size()); }
  CVertexBuffer* GetBuffer(uint32_t fvf);

 private:
  struct SInfo {
    uint32_t fvf;
    int pool;
    CVertexBuffer buffer;
  };
  std::vector<SInfo> mBuffers;
  std::wstring mSaveDirectory;
};

}  // namespace qvxcore

#pragma GCC visibility pop
