/*
 * Provides the matrix helpers, the part-wise edits and queries of a mesh, and the passage from
 * scene objects to the renderer. Matrices are 16 floats for row vectors, with the translation in
 * elements 12 to 14. SubmitDraw gives a call to the installed hook, or records it when there is
 * none. Hook and record share one static state without a lock, so keep these calls on one thread.
 */
#include "qvxcore/Mesh.h"

#include <algorithm>

namespace qvxcore {

SMatrix IdentityMatrix() {
  SMatrix m{};
  m[0] = m[5] = m[10] = m[15] = 1.0f;
  return m;
}

// With row vectors the product applies a first and then b.
SMatrix MultiplyMatrix(const SMatrix& a, const SMatrix& b) {
  SMatrix r{};
  for (int i = 0; i < 4; ++i)
    for (int j = 0; j < 4; ++j) {
      float s = 0.0f;
      for (int k = 0; k < 4; ++k) s += a[i * 4 + k] * b[k * 4 + j];
      r[i * 4 + j] = s;
    }
  return r;
}

void TransformPoint(const SMatrix& m, const float in[3], float out[3]) {
  const float x = in[0], y = in[1], z = in[2];
  float w = x * m[3] + y * m[7] + z * m[11] + m[15];
  // A zero w cannot be divided by, so such a point is left undivided.
  if (w == 0.0f) w = 1.0f;
  out[0] = (x * m[0] + y * m[4] + z * m[8] + m[12]) / w;
  out[1] = (x * m[1] + y * m[5] + z * m[9] + m[13]) / w;
  out[2] = (x * m[2] + y * m[6] + z * m[10] + m[14]) / w;
}

void CMesh::SetAlphaAll(float alpha) {
  for (auto& p : mParts) p.alpha = alpha;
}

void CMesh::SetAllSmooth(int on) {
  for (auto& p : mParts) p.smooth = on != 0;
}

SMaterial CMesh::GetD3DMaterial(size_t part) const {
  if (mParts.empty()) return SMaterial{};
  // An index past the end falls back to part 0.
  if (part >= mParts.size()) part = 0;
  return mParts[part].material;
}

void CMesh::SetD3DMaterial(const SMaterial& material, size_t part) {
  if (mParts.empty()) return;
  if (part >= mParts.size()) part = 0;
  mParts[part].material = material;
}

// The first vertex seeds both corners: (1,2,3) and (-1,5,0) give (-1,2,0) and (1,5,3).
bool CMesh::GetBounds(float minOut[3], float maxOut[3]) const {
  bool any = false;
  for (const auto& p : mParts)
    for (const auto& v : p.vertices) {
      const float c[3] = {v.x, v.y, v.z};
      for (int i = 0; i < 3; ++i) {
        if (!any || c[i] < minOut[i]) minOut[i] = c[i];
        if (!any || c[i] > maxOut[i]) maxOut[i] = c[i];
      }
      any = true;
    }
  if (!any)
    for (int i = 0; i < 3; ++i) minOut[i] = maxOut[i] = 0.0f;
  return any;
}

size_t CMesh::GetCountTriangles() const {
  size_t n = 0;
  for (const auto& p : mParts) n += p.indices.size() / 3;
  return n;
}

void CMesh::Release() {
  mParts.clear();
  mName.clear();
  mTransform = IdentityMatrix();
}

// ---- draw hook ---------------------------------------------------------------

namespace {
// The record is a bounded ring: a headless run that nobody reads keeps only
// the latest calls (the oldest half goes when it is full), order kept.
constexpr size_t kMaxRecorded = 8192;
struct SDrawState {
  DrawHook hook;
  std::vector<SDrawCall> recorded;
  size_t dropped = 0;
};
SDrawState& DrawState() {
  static SDrawState state;
  return state;
}
}  // namespace

void SetDrawHook(DrawHook hook) { DrawState().hook = std::move(hook); }

void SubmitDraw(const SDrawCall& call) {
  auto& s = DrawState();
  if (s.hook) {
    s.hook(call);
    return;
  }
  if (s.recorded.size() >= kMaxRecorded) {
    // Call 8193 removes the oldest 4096, so the costly shift happens once in 4096 calls and not on
    // each one.
    s.recorded.erase(s.recorded.begin(), s.recorded.begin() + kMaxRecorded / 2);
    s.dropped += kMaxRecorded / 2;
  }
  s.recorded.push_back(call);
}

// The reference follows later submits and clears, so copy what must outlast them.
const std::vector<SDrawCall>& GetRecordedDraws() { return DrawState().recorded; }
size_t GetDroppedDrawCount() { return DrawState().dropped; }
void ClearRecordedDraws() {
  DrawState().recorded.clear();
  DrawState().dropped = 0;
}

}  // namespace qvxcore
