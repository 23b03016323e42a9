#pragma once
// The logo screens shown before the loading bar: each image of the logo
// folder fades in, holds and fades out, one after the other.
#include <cstdint>
#include <string>
#include <vector>

#include "qvxcore/Texture.h"

namespace qvxcore {
class CRenderSystem;
class CInputSystem;
}  // namespace qvxcore

class CLogo {
 public:
  // One corner of the quad ("XYZDiffuseTex1", 24 bytes).
  struct SVertex {
    float x, y, z;
    uint32_t color;
    float u, v;
  };
  static_assert(sizeof(SVertex) == 24, "the declaration's stride");

  CLogo(float fadeIn, float hold, float fadeOut, int skip);
  ~CLogo();
  CLogo(const CLogo&) = delete;
  CLogo& operator=(const CLogo&) = delete;

  // Finds "Logo001" to "Logo0010" (".jpg", else ".tga") in the folder, up to
  // the first gap, and prepares drawing. Fails only when the declaration or
  // the render setting is missing; no image at all is a valid, empty sequence.
  bool Load(const std::wstring& folder, qvxcore::CRenderSystem* render, qvxcore::CInputSystem* input);
  // Advances the sequence; false once every logo has been shown.
  bool Step(float dt, bool readInput);
  // Draws the current logo; false when the sequence is over.
  bool Render(bool insideFrame);
  // Builds the quad of the current logo.
  void Layout();
  void ReleaseTextures();

  int GetIndex() const { return mIndex; }
  int GetPhase() const { return mPhase; }
  float GetAlpha() const { return mAlpha; }
  int GetCount() const { return static_cast<int>(mTextures.size()); }
  const SVertex* GetVertices() const { return mVertices; }

 private:
  SVertex mVertices[4] = {};
  int mDeclaration = -1;
  int mRenderSeting = -1;
  int mIndex = 0;
  int mPhase = 1;
  float mTime = 0.0f;
  float mAlpha = 0.0f;
  std::vector<qvxcore::CTexture> mTextures;
  qvxcore::CRenderSystem* mRender = nullptr;
  qvxcore::CInputSystem* mInput = nullptr;
  float mFadeIn;
  float mHold;
  float mFadeOut;
  int mSkip;
};
