#pragma once
// A texture flip-book (effect-list keyword "ANIMTEXTURE3D"): one model
// whose texture steps through the numbered files BaseTexture + "01".."99" +
// ExtTexture at a fixed rate, forever. Numbers with no file are skipped.
#include <memory>
#include <string>
#include <vector>

#include "Objects/BaseEffect.h"
#include "qvxcore/Texture.h"

namespace qvxgame {
class CStaticObject3D;
}

class CAnimTexture3D : public CBaseEffect {
 public:
  static constexpr int kMaxFrames = 99;

  explicit CAnimTexture3D(qvxgame::CGameCore* core);
  ~CAnimTexture3D() override;

  using CBaseEffect::Load;
  // 0 on success; kEffectFail (logged) without a render system, an element,
  // "NameModel" or "BaseTexture"; 0 with nothing loaded when the model does
  // not load.
  long Load(const TiXmlElement* properties, const std::wstring& sceneFile, int flags) override;
  int Load(int flags) override;
  int UnLoad(int flags) override;
  void Release(int flags = 0) override;
  long Update(float dt, qvxgame::CMouseCursor* cursor) override;
  long Render() override;
  void SetAlpha(float alpha) override;
  void SetWorldMatrix3D(const qvxmath::Mat4& world) override;
  void SetRender2D(bool on) override;

  int GetFrameCount() const { return mCount; }
  int GetFrameIndex() const { return mIndex; }
  float GetTimer() const { return mTimer; }
  float GetDeltaTime() const { return mDeltaTime; }
  const std::vector<std::wstring>& GetFrameNames() const { return mNames; }
  // The model, drawn through the engine's scene objects; null until loaded.
  qvxgame::CStaticObject3D* GetModel() const { return mModel.get(); }

 private:
  std::vector<qvxcore::CTexture> mTextures;
  std::vector<std::wstring> mNames;  // the file of each frame, in order
  float mTimer = 0.0f;
  float mDeltaTime = 0.0f;
  int mIndex = 0;
  int mCount = 0;
  std::unique_ptr<qvxgame::CStaticObject3D> mModel;
};
