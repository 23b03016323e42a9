#pragma once
// A stream of water (keyword "STRUYA"): one mesh drawn once per texture
// layer, each layer scrolling its texture at its own speed. The stream
// grows in length, widens, flows for a while and thins away; it can be
// started in any of these states by the scene's code.
#include <string>
#include <vector>

#include "Objects/BaseEffect.h"
#include "qvxcore/Mesh.h"
#include "qvxmath/Mat4.h"

namespace qvxcore {
class CRenderSystem;
}

class CStruya : public CBaseEffect {
 public:
  enum EState { kHidden = -1, kGrowing = 0, kWidening = 1, kFlowing = 2, kEnding = 3 };

  struct SLayer {
    float Offset = 0.0f;  // the texture's v offset
    float Speed = 0.0f;   // v units per second
    qvxmath::Mat4 TextureMatrix;
  };

  explicit CStruya(qvxgame::CGameCore* core);
  ~CStruya() override;

  using CBaseEffect::Load;
  long Load(const TiXmlElement* properties, const std::wstring& sceneFile, int flags) override;
  int Load(int flags) override;
  int UnLoad(int flags) override;
  long Render() override;
  long Update(float dt, qvxgame::CMouseCursor* cursor) override;
  void Release(int flags = 0) override;
  void LoadTransformForMesh() override;
  void UpdateTempMatrix() override;
  void SetAlpha(float alpha) override;
  float GetAlpha() const override { return mEffectAlpha; }
  // Keep flowing cleared; 0 hides the stream at once, any other value lets
  // it run on and end by itself.
  void Stop(int flag) override;

  // Moves the stream into "state" (0 grow, 1 widen, 2 flow, 3 end); a
  // forced call, or one on a hidden stream, starts the state afresh.
  virtual void SetStreamState(int keepFlowing, int state, int force);
  virtual bool IsHidden() const { return mState == kHidden; }

  int GetState() const { return mState; }
  float GetLength() const { return mLength; }
  float GetWidth() const { return mWidthScale; }
  float GetAlphaFactor() const { return mAlphaFactor; }
  float GetFlowTimer() const { return mFlowTimer; }
  int GetKeepFlowing() const { return mKeepFlowing; }
  const std::vector<SLayer>& GetLayers() const { return mLayers; }
  const qvxmath::Mat4& GetWorld() const { return mWorldDrawn; }
  const qvxcore::CMesh& GetMesh() const { return mMesh; }
  float GetTimeBegin() const { return mTimeBegin; }
  float GetTimeEnd() const { return mTimeEnd; }
  float GetTimeScale() const { return mTimeScale; }
  float GetTime() const { return mTime; }

 private:
  qvxcore::CRenderSystem* RenderSystem() const;
  void Refresh();

  float mTimeBegin = 0.0f;
  float mTimeEnd = 0.0f;
  float mTimeScale = 0.0f;
  float mTime = 0.0f;
  qvxcore::SMaterial mMaterial;
  int mRenderSeting = -1;
  float mLength = 1.0f;
  float mWidthScale = 1.0f;
  int mState = kHidden;
  int mKeepFlowing = 0;
  float mAlphaFactor = 0.0f;
  float mFlowTimer = 0.0f;
  qvxmath::Mat4 mWorldDrawn;
  qvxmath::Mat4 mBase;
  std::vector<SLayer> mLayers;
  qvxcore::CMesh mMesh;
  float mEffectAlpha = 1.0f;
};
