#pragma once
// A render device that draws nothing and records every draw, so tests can ask
// what was drawn: texture, transforms, colour and alpha, counts and states.
#include <map>
#include <vector>

#include "Backend/Render.h"

namespace kest::backend {

struct RecordedDraw {
  DrawState state;
  PrimitiveType type = PrimitiveType::TriangleList;
  int vertexCount = 0;
  int indexCount = 0;
  std::vector<Vertex> vertices;  // as drawn (indices resolved by the test if needed)
  std::vector<uint32_t> indices;
  unsigned Texture(int stage = 0) const { return state.stage[stage].texture; }
  // Alpha (0..255) of the first vertex's colour.
  int FirstAlpha() const { return vertices.empty() ? 255 : int(vertices[0].color >> 24); }
};

class NullRender : public IRenderDevice {
 public:
  bool Init(int width, int height) override;
  void Release() override;
  bool IsReady() const override { return mReady; }
  void Resize(int width, int height) override;

  unsigned CreateTexture(int width, int height, const uint8_t* rgba) override;
  bool UpdateTexture(unsigned id, int width, int height, const uint8_t* rgba) override;
  void DeleteTexture(unsigned id) override;

  void SetViewport(int x, int y, int width, int height) override;
  void Clear(bool color, bool depth, uint32_t argb, float z) override;
  void BeginFrame() override;
  void EndFrame() override;
  void Draw(const DrawState& state, PrimitiveType type, const Vertex* vertices, int vertexCount,
            const uint32_t* indices, int indexCount) override;
  bool ReadPixels(int& width, int& height, std::vector<uint8_t>& rgba) override;

  // What tests look at.
  const std::vector<RecordedDraw>& Draws() const { return mDraws; }
  // Draws since the last BeginFrame.
  const std::vector<RecordedDraw>& FrameDraws() const { return mFrameDraws; }
  void ClearRecord() {
    mDraws.clear();
    mFrameDraws.clear();
  }
  int LiveTextures() const { return int(mTextures.size()); }
  bool TextureSize(unsigned id, int& width, int& height) const;
  int Frames() const { return mFrames; }
  uint32_t LastClearColor() const { return mClearColor; }
  // Keeps vertices of each draw (off by default for speed in benchmarks: on).
  void SetKeepVertices(bool keep) { mKeepVertices = keep; }

 private:
  struct Tex {
    int width;
    int height;
  };
  bool mReady = false;
  int mWidth = 0;
  int mHeight = 0;
  unsigned mNextId = 1;
  std::map<unsigned, Tex> mTextures;
  std::vector<RecordedDraw> mDraws;
  std::vector<RecordedDraw> mFrameDraws;
  int mFrames = 0;
  uint32_t mClearColor = 0;
  bool mKeepVertices = true;
};

}  // namespace kest::backend
