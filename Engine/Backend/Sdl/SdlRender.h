#pragma once
// The OpenGL 3.3 core render device: one small shader family that stands in
// for the fixed-function pipeline the game's states describe (two texture
// stages, one directional light, alpha test, texture transforms): one vertex
// program, and a fragment program for each combination of stage states and
// alpha test, linked when first drawn and kept in a small cache. Everything is drawn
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
  // Makes the draws and clears that wait; every call but a draw or a clear
  // comes after them, so they are made first.
  void Flush();
  void ExecuteClear(bool color, bool depth, uint32_t argb, float z);
  void ExecuteDraw(const DrawState& state, PrimitiveType type, const Vertex* vertices, int vertexCount,
                   const uint32_t* indices, int indexCount);
  // Sets GL up for a draw; false when its program cannot be built.
  bool ApplyState(const DrawState& s);
  // Makes the program of the state's stage combination current, linking it
  // when it is new; false when it does not build.
  bool UseProgramFor(const DrawState& s);

  struct Command {
    bool clear = false;
    bool color = false, depth = false;  // a clear's
    uint32_t argb = 0;
    float z = 1.0f;
    DrawState state;  // a draw's, its vertices and indices in the queue's arrays
    PrimitiveType type = PrimitiveType::TriangleList;
    size_t firstVertex = 0, firstIndex = 0;
    int vertexCount = 0, indexCount = 0;
  };

  struct Program {
    uint64_t key = 0;
    unsigned id = 0;  // 0: it failed to build
    int loc[32] = {};
    uint64_t used = 0;
  };

  bool mReady = false;
  int mWidth = 0;
  int mHeight = 0;
  unsigned mVertexShader = 0;
  std::vector<Program> mPrograms;
  int mCurrent = -1;  // index in mPrograms of the program in use
  uint64_t mUseCount = 0;
  std::vector<Command> mQueue;  // the frame's draws and clears not yet made
  std::vector<Vertex> mQueuedVertices;
  std::vector<uint32_t> mQueuedIndices;
  bool mViewportFull = true;  // the viewport is the whole target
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
  int mLoc[32] = {};  // the uniforms of the program in use
  DrawState mLast;
  bool mLastValid = false;
};

}  // namespace kest::backend
