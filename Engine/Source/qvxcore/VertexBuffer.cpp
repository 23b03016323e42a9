/*
 * Keeps vertex data in plain memory, with a manager that holds one buffer per vertex format.
 * Create sizes and zeroes the bytes, Lock hands out a pointer into them until Unlock, and Release
 * returns the buffer to its empty state.
 */
#include "qvxcore/VertexBuffer.h"

#include "qvxcore/Log.h"

namespace qvxcore {

// Adds up the sizes of the flagged parts: FVF_XYZ, FVF_DIFFUSE and FVF_TEX1 give 12 + 4 + 8 = 24
// bytes. Other bits add nothing.
int FvfStride(uint32_t fvf) {
  int bytes = (fvf & FVF_XYZ) ? 12 : 0;
  if (fvf & FVF_NORMAL) bytes += 12;
  if (fvf & FVF_DIFFUSE) bytes += 4;
  if (fvf & FVF_TEX1) bytes += 8;
  return bytes;
}

long CVertexBuffer::Create(int bytes, int stride, int, uint32_t fvf, int) {
  Release();
  int need = FvfStride(fvf);
  if (stride == 0) stride = need;
  // A stride above the need is accepted as padding; a smaller one would make vertices overlap.
  if (bytes <= 0 || need == 0 || stride < need) {
    KEST_LOG_ERROR(L"Create vertex buffer: %i bytes, stride %i, format 0x%x", bytes, stride, unsigned(fvf));
    return -1;
  }
  mData.assign(size_t(bytes), 0);
  mStride = stride;
  mFvf = fvf;
  return 0;
}

long CVertexBuffer::Lock(int offset, int size, void** data, int) {
  if (!data) return -1;
  *data = nullptr;
  if (mData.empty() || mLocked || offset < 0 || size < 0 || offset > int(mData.size())) return -1;
  // Size 0 means the rest: offset 40 in a 100-byte buffer locks 60 bytes.
  if (size == 0) size = int(mData.size()) - offset;
  if (offset + size > int(mData.size())) return -1;
  *data = mData.data() + offset;
  mLocked = true;
  return 0;
}

long CVertexBuffer::Unlock() {
  if (!mLocked) return -1;
  mLocked = false;
  return 0;
}

void CVertexBuffer::Release() {
  mData.clear();
  mData.shrink_to_fit();
  mStride = 0;
  mFvf = 0;
  mLocked = false;
}

long CVertexBufferManager::AddInfoBuffer(int, uint32_t fvf, int pool, int bytes) {
  SInfo info{fvf, pool, CVertexBuffer()};
  if (info.buffer.Create(bytes, 0, 0, fvf, pool) < 0) return -1;
  // The new buffer already exists here, so a failed Create leaves the old one of this format in
  // place.
  for (SInfo& existing : mBuffers)
    if (existing.fvf == fvf) {
      existing = std::move(info);
      return 0;
    }
  mBuffers.push_back(std::move(info));
  return 0;
}

void CVertexBufferManager::AddLogInfoForBuffers() const {
  for (const SInfo& info : mBuffers)
    KEST_LOG_INFO(L"Vertex buffer: format 0x%x, %i bytes, %i vertices", unsigned(info.fvf), info.buffer.GetSize(),
                  info.buffer.GetVertexCount());
}

CVertexBuffer* CVertexBufferManager::GetBuffer(uint32_t fvf) {
  for (SInfo& info : mBuffers)
    if (info.fvf == fvf) return &info.buffer;
  return nullptr;
}

}  // namespace qvxcore
