/*
 * Plays a sequence of logo images, each faded in, held and faded out. Load comes first: it fills
 * mTextures and resets the sequence; the caller then runs Step and Render until Step returns
 * false. Step drives mPhase (1 fade in, 0 hold, -1 fade out), mTime and mAlpha and writes the
 * alpha into mVertices, Layout puts the current image's shape there, and Render draws the result.
 */
#include "Logo.h"

#include <algorithm>

#include "qvxcore/InputSystem.h"
#include "qvxcore/Log.h"
#include "qvxcore/RenderSystem.h"
#include "qvxfile/FileSystem.h"

namespace {
constexpr float kDesignWidth = 1280.0f;
constexpr float kDesignHeight = 960.0f;
constexpr int kMaxLogos = 10;
}  // namespace

CLogo::CLogo(float fadeIn, float hold, float fadeOut, int skip)
    : mFadeIn(fadeIn), mHold(hold), mFadeOut(fadeOut), mSkip(skip) {}

CLogo::~CLogo() { ReleaseTextures(); }

void CLogo::ReleaseTextures() {
  for (qvxcore::CTexture& t : mTextures) t.Release();
  mTextures.clear();
}

bool CLogo::Load(const std::wstring& folder, qvxcore::CRenderSystem* render, qvxcore::CInputSystem* input) {
  ReleaseTextures();
  mRender = render;
  mInput = input;
  if (mRender) {
    for (int i = 1; i <= kMaxLogos; ++i) {
      // The number is not padded, so the tenth name is Logo0010, not Logo010.
      const std::wstring base = folder + L"\\Logo00" + std::to_wstring(i);
      bool found = false;
      for (const wchar_t* ext : {L".jpg", L".tga"}) {
        qvxcore::CTexture texture;
        const std::wstring name = base + ext;
        // The sequence ends at the first gap: probing for it is not an error.
        if (!qvxfile::DataFileExists(name)) continue;
        if (mRender->LoadTextureReal(name, texture, 1, 0) >= 0) {
          int w = 0, h = 0;
          if (mRender->GetTextureRealSize(texture, w, h)) {
            texture.mRealWidth = w;
            texture.mRealHeight = h;
          }
          mTextures.push_back(texture);
          found = true;
          break;
        }
        if (mRender->LoadTexture(name, texture, 1, 0) >= 0) {
          mTextures.push_back(texture);
          found = true;
          break;
        }
      }
      // The logos are the images before the first gap.
      if (!found) break;
    }
    mDeclaration = mRender->GetDeclarationID(L"XYZDiffuseTex1");
    mRenderSeting = mRender->GetRenderSetingID(L"MT_TEXTURE_ALPHA_LOGO");
  }
  if (mDeclaration == -1) {
    KEST_LOG_ERROR(L"No find declaration XYZDiffuseTex1");
    return false;
  }
  if (mRenderSeting == -1) {
    KEST_LOG_ERROR(L"No find render setings MT_TEXTURE_ALPHA_LOGO");
    return false;
  }
  // Having no logos still counts as success; the first Step then returns false.
  mIndex = 0;
  mPhase = 1;
  mTime = 0.0f;
  mAlpha = 0.0f;
  Layout();
  return true;
}

void CLogo::Layout() {
  // Past the last logo (or with none) there is nothing to lay out.
  if (mIndex < 0 || mIndex >= static_cast<int>(mTextures.size())) return;
  const qvxcore::CTexture& t = mTextures[static_cast<size_t>(mIndex)];
  const int allocW = t.GetWidth(), allocH = t.GetHeight();
  float w = static_cast<float>(t.mRealWidth > 0 ? std::min(t.mRealWidth, allocW) : allocW);
  float h = static_cast<float>(t.mRealHeight > 0 ? std::min(t.mRealHeight, allocH) : allocH);
  // An image larger than the design size is scaled down to fit it, keeping
  // its proportions, so that it is still seen whole.
  if (w > kDesignWidth || h > kDesignHeight) {
    // One factor serves both sides: 2560 by 960 gives min(0.5, 1) = 0.5 and becomes 1280 by 480.
    const float s = std::min(kDesignWidth / w, kDesignHeight / h);
    w *= s;
    h *= s;
  }
  const float U = t.GetU(), V = t.GetV();
  const float hw = w * 0.5f, hh = h * 0.5f;
  // Triangle-strip order, centred on the origin. The texture's far edges are U and V, not 1.
  const SVertex corners[4] = {
      {-hw, 0.0f, -hh, 0u, 0.0f, V},
      {hw, 0.0f, -hh, 0u, U, V},
      {-hw, 0.0f, hh, 0u, 0.0f, 0.0f},
      {hw, 0.0f, hh, 0u, U, 0.0f},
  };
  for (int i = 0; i < 4; ++i) {
    // corners carries color 0, so the current color is saved across the copy.
    const uint32_t color = mVertices[i].color;
    mVertices[i] = corners[i];
    mVertices[i].color = color;
  }
}

bool CLogo::Step(float dt, bool readInput) {
  const int count = static_cast<int>(mTextures.size());
  if (mIndex >= count) return false;
  if (readInput && mInput) mInput->Update(dt);
  // A press during the fade-out is ignored, or it would restart that fade at full alpha. It skips
  // only the current logo.
  if (mInput && mInput->IsButton(0, qvxcore::INPUT_PRESSED) && mSkip && mPhase != -1) {
    mPhase = -1;
    mTime = 0.0f;
    mAlpha = 1.0f;
  }
  // A step that ends one phase also advances the next by the same dt.
  if (mPhase == 1) {
    mTime += dt;
    // With mFadeIn 1.0, mTime 0.8 and dt 0.3 the phase ends at 1.1, and the hold below starts at
    // 0.3. The >= also catches a zero duration before the division.
    if (mTime >= mFadeIn) {
      mPhase = 0;
      mAlpha = 1.0f;
      mTime = 0.0f;
    } else {
      const float f = mTime / mFadeIn;
      mAlpha = f * f;
    }
  }
  if (mPhase == 0) {
    mTime += dt;
    if (mTime >= mHold) {
      mPhase = -1;
      mTime = 0.0f;
      mAlpha = 1.0f;
    }
  }
  if (mPhase == -1) {
    mTime += dt;
    if (mTime >= mFadeOut) {
      ++mIndex;
      mAlpha = 0.0f;
      mPhase = 1;
      mTime = 0.0f;
      Layout();
    } else {
      // Halfway through, alpha is 1 - 0.25 = 0.75, so the fade starts slowly and speeds up.
      const float f = mTime / mFadeOut;
      mAlpha = 1.0f - f * f;
    }
  }
  if (mIndex >= count) return false;
  const float a = std::clamp(mAlpha, 0.0f, 1.0f);
  // Alpha goes in the top byte over white: a = 0.5 gives 127, hence 0x7FFFFFFF.
  const uint32_t color = (static_cast<uint32_t>(a * 254.0f) << 24) | 0xFFFFFFu;
  for (SVertex& v : mVertices) v.color = color;
  return true;
}

// True means that a logo is current, not that it was drawn: a failed TestCooperativeLevel or Begin
// skips the drawing and still returns true. With insideFrame the caller owns Clear, Begin and End.
bool CLogo::Render(bool insideFrame) {
  if (mIndex < 0 || mIndex >= static_cast<int>(mTextures.size()) || !mRender) return false;
  auto draw = [this] {
    mRender->SetTransformIdentityWorld2D();
    mRender->SetMaterial(qvxcore::SMaterial{});
    mRender->SetDeclaration(mDeclaration);
    mRender->BindRenderSeting(mRenderSeting, 1, 0, 1);
    mRender->SetTexture(0, mTextures[static_cast<size_t>(mIndex)]);
    mRender->DrawPrimitiveUP(qvxcore::PT_TRIANGLESTRIP, 2, mVertices, sizeof(SVertex));
  };
  if (insideFrame) {
    draw();
  } else if (mRender->TestCooperativeLevel() >= 0) {
    mRender->Clear();
    if (mRender->Begin() >= 0) {
      draw();
      mRender->End();
    }
  }
  return true;
}
