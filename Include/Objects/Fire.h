#pragma once
// A flame drawn as an animated texture on one flat quad (keyword "FIRE").
// A field of integer heat values, one per texel, is ignited along a short
// line of its third row, spreads towards the far edge and cools in random
// steps at a fixed rate; each heat value is shown through a colour palette.
// The quad is the bounding box of a model of the scene file. The composite
// fire uses one as its body.
#include <cstdint>
#include <string>
#include <vector>

#include "Objects/BaseEffect.h"
#include "qvxcore/Mesh.h"
#include "qvxcore/Texture.h"
#include "qvxmath/Vec3.h"

namespace qvxcore {
class CRenderSystem;
}

// What CFire::Load gathers from the model and the keys, for CFire::Init.
struct SFireDesc {
  float Position[3] = {0, 0, 0};
  float Corner0[3] = {0, 0, 0};  // (box min x, box min y, box max z)
  float Corner1[3] = {0, 0, 0};  // (box max x, box max y, box max z)
  float Corner2[3] = {0, 0, 0};  // (box min x, box min y, box min z)
  float Corner3[3] = {0, 0, 0};  // (box max x, box max y, box min z)
  float DeltaTime = 0.1f;
  int32_t UseBuiltInPalette = 0;
  int32_t TSizeX = 16;
  int32_t TSizeY = 16;
  float KoefRand = 0.1f;
  std::wstring NameRender = L"MT_FIRE";
  int32_t KoefUgasanie = 1;
  float Alpha = 1.0f;
  std::wstring TexturePalitra;
};

class CFire : public CBaseEffect {
 public:
  // One corner of the quad: position and texture coordinates (20 bytes).
  struct SQuadVertex {
    float x, y, z, u, v;
  };
  static constexpr int kBuiltInPaletteSize = 100;
  static constexpr int kMaxStepsPerUpdate = 5;

  explicit CFire(qvxgame::CGameCore* core);
  ~CFire() override;

  using CBaseEffect::Load;
  // Reads the keys and the model's box; 0, or kEffectFail (logged).
  long Load(const TiXmlElement* properties, const std::wstring& sceneFile, int flags) override;
  long Render() override;
  long Update(float dt, qvxgame::CMouseCursor* cursor) override;
  void Release(int flags = 0) override;
  void LoadTransformForMesh() override;
  void SetAlpha(float alpha) override;
  float GetAlpha() const override { return mMaterial.Diffuse.a; }

  // Builds the texture, the fields and the palette; false (logged) on failure.
  virtual bool Init(const SFireDesc& desc);
  // Heat a cell loses when it is processed; only 1 to 49 are taken.
  virtual void SetKoefUgasanie(int value);
  // The middle of the flame's base in the effect's own placement.
  virtual qvxmath::Vec3 GetFirePoint() const;

  // The built-in palette of 100 entries.
  static std::vector<uint32_t> BuiltInPalette();

  // What the tests and the composite fire look at.
  int GetWidth() const { return mWidth; }
  int GetHeight() const { return mHeight; }
  float GetStepInterval() const { return mStepInterval; }
  float GetAccumulator() const { return mAccumulator; }
  float GetKoefRand() const { return mKoefRand; }
  int GetKoefUgasanie() const { return mKoefUgasanie; }
  const std::vector<uint32_t>& GetPalette() const { return mPalette; }
  const std::vector<int32_t>& GetHeat() const { return mHeat; }
  std::vector<int32_t>& Heat() { return mHeat; }
  const std::vector<uint32_t>& GetColors() const { return mColors; }
  const SQuadVertex* GetQuad() const { return mQuad; }
  const qvxcore::CTexture& GetTexture() const { return mTexture; }
  const SFireDesc& GetDesc() const { return mDesc; }
  // Heat steps run by the last Update.
  int GetLastSteps() const { return mLastSteps; }

 private:
  qvxcore::CRenderSystem* RenderSystem() const;
  void Step();
  void Upload();
  void SetCell(int index, int heat);

  SQuadVertex mQuad[4] = {};
  qvxcore::CTexture mTexture;
  std::vector<int32_t> mHeat;
  std::vector<uint32_t> mColors;
  std::vector<uint32_t> mPalette;
  float mStepInterval = 0.1f;
  float mAccumulator = 0.0f;
  int mWidth = 0;
  int mHeight = 0;
  float mKoefRand = 0.1f;
  int mRenderSeting = -1;
  int mDeclaration = -1;
  int mKoefUgasanie = 1;
  qvxcore::SMaterial mMaterial;
  std::wstring mModelFile;
  std::wstring mModelName;
  SFireDesc mDesc;
  int mLastSteps = 0;
};
