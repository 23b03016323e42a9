/*
 * Stands in for a graphics device by remembering sizes, the clear colour and the draws it is
 * given. Draw puts each call in two lists: one restarts at BeginFrame, the other runs on across
 * frames until ClearRecord. Textures are only ids with a size, and their pixels are ignored.
 */
#include "Backend/Null/NullRender.h"

namespace kest::backend {

namespace {
// A test that forgets ClearRecord, or a headless game that never reads the
// record, keeps only the latest draws: the oldest half goes when it is full.
constexpr size_t kMaxRecorded = 8192;
}  // namespace

bool NullRender::Init(int width, int height) {
  mReady = true;
  mWidth = width;
  mHeight = height;
  return true;
}

// mNextId is not reset, so an id from before Release does not match a texture created later.
void NullRender::Release() {
  mReady = false;
  mTextures.clear();
}

void NullRender::Resize(int width, int height) {
  mWidth = width;
  mHeight = height;
}

unsigned NullRender::CreateTexture(int width, int height, const uint8_t*) {
  // 0 means failure and cannot clash with a real texture, since ids start at 1.
  if (width <= 0 || height <= 0) return 0;
  unsigned id = mNextId++;
  mTextures[id] = Tex{width, height};
  return id;
}

bool NullRender::UpdateTexture(unsigned id, int width, int height, const uint8_t*) {
  auto it = mTextures.find(id);
  if (it == mTextures.end()) return false;
  it->second = Tex{width, height};
  return true;
}

void NullRender::DeleteTexture(unsigned id) { mTextures.erase(id); }

bool NullRender::TextureSize(unsigned id, int& width, int& height) const {
  auto it = mTextures.find(id);
  if (it == mTextures.end()) return false;
  width = it->second.width;
  height = it->second.height;
  return true;
}

void NullRender::SetViewport(int, int, int, int) {}

void NullRender::Clear(bool color, bool, uint32_t argb, float) {
  if (color) mClearColor = argb;
}

void NullRender::BeginFrame() { mFrameDraws.clear(); }

void NullRender::EndFrame() { ++mFrames; }

void NullRender::Draw(const DrawState& state, PrimitiveType type, const Vertex* vertices, int vertexCount,
                      const uint32_t* indices, int indexCount) {
  RecordedDraw d;
  d.state = state;
  d.type = type;
  d.vertexCount = vertexCount;
  // Without an index array the count is recorded as 0, whatever was passed.
  d.indexCount = indices ? indexCount : 0;
  if (mKeepVertices) {
    if (vertices && vertexCount > 0) d.vertices.assign(vertices, vertices + vertexCount);
    if (indices && indexCount > 0) d.indices.assign(indices, indices + indexCount);
  }
  // Dropping 4096 draws at once, instead of one per call, avoids shifting the whole list on every
  // draw once it is full.
  if (mDraws.size() >= kMaxRecorded) mDraws.erase(mDraws.begin(), mDraws.begin() + kMaxRecorded / 2);
  if (mFrameDraws.size() >= kMaxRecorded)
    mFrameDraws.erase(mFrameDraws.begin(), mFrameDraws.begin() + kMaxRecorded / 2);
  // The copy has to come before the move below, which empties d.
  mFrameDraws.push_back(d);
  mDraws.push_back(std::move(d));
}

// Returns the last clear colour for every pixel; recorded draws do not show.
bool NullRender::ReadPixels(int& width, int& height, std::vector<uint8_t>& rgba) {
  width = mWidth;
  height = mHeight;
  if (width <= 0 || height <= 0) return false;
  rgba.assign(size_t(width) * height * 4, 0);
  for (size_t i = 0; i < rgba.size(); i += 4) {
    // Unpacks ARGB into RGBA bytes: 0x80204060 gives 0x20, 0x40, 0x60, and alpha is set to 255
    // regardless.
    rgba[i] = uint8_t(mClearColor >> 16);
    rgba[i + 1] = uint8_t(mClearColor >> 8);
    rgba[i + 2] = uint8_t(mClearColor);
    rgba[i + 3] = 255;
  }
  return true;
}

}  // namespace kest::backend
