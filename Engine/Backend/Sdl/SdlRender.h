#pragma once
// The OpenGL 3.3 core render device: one shader that stands in for the
// fixed-function pipeline the game's states describe (two texture stages,
// one directional light, alpha test, texture transforms). Everything is drawn
// into an off-screen frame buffer, so a screenshot reads back the finished
// frame whatever the window system does with its own buffers.
#include <cstdint>
#include <vector>

#include "Backend/Render.h"

namespace kest::backend {

class SdlRender : public IRenderDevice {
 public:
  SdlRender() = default;
  ~SdlRender() override;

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

  // Copies the off-screen frame to the window's back buffer.
  void PresentToWindow();

 private:
  bool MakeTarget(int width, int height);
  void ApplyState(const DrawState& s);

  bool mReady = false;
  int mWidth = 0;
  int mHeight = 0;
  unsigned mProgram = 0;
  unsigned mVao = 0;
  unsigned mVbo = 0;
  unsigned mIbo = 0;
  size_t mVboSize = 0;
  size_t mIboSize = 0;
  unsigned mFbo = 0;
  unsigned mColorTex = 0;
  unsigned mDepthRb = 0;
  unsigned mSamplers[8] = {};
  unsigned mWhiteTex = 0;
  int mLoc[64] = {};
  DrawState mLast;
  bool mLastValid = false;
};

}  // namespace kest::backend
