#pragma once
// A model whose texture scrolls (water, clouds on a backdrop, a conveyor)
// through a texture transform. Made by the effect list (keyword
// "MOVE_TEXTURE"); the scene's Run and Stop steps of the type "MoveTexture"
// start it forward or backward and stop it.
#include <memory>
#include <string>

#include "Objects/BaseEffect.h"

namespace qvxgame {
class CStaticObject3D;
}

class CROMoveTexture : public CBaseEffect {
 public:
  enum { kPaused = 0, kPlaying = 1, kStopped = 2 };

  explicit CROMoveTexture(qvxgame::CGameCore* core);
  ~CROMoveTexture() override;

  using CBaseEffect::Load;
  long Load(const TiXmlElement* properties, const std::wstring& sceneFile, int flags) override;
  int Load(int flags) override;
  int UnLoad(int flags) override;
  void Release(int flags = 0) override;
  long Update(float dt, qvxgame::CMouseCursor* cursor) override;
  long Render() override;
  void SetAlpha(float alpha) override;
  void Stop(int mode) override;
  void Pause() override;
  void UpdateTempMatrix() override;
  void LoadTransformForMesh() override;

  // Restarts the scroll from offset 0, backward when "reverse" is non-zero.
  void StartLoop(int reverse);

  qvxgame::CStaticObject3D* GetModel() const { return mModel.get(); }
  float GetU() const { return mU; }
  float GetV() const { return mV; }
  int GetPlay() const { return mPlay; }
  int GetDirection() const { return mDirection; }
  int GetAsOverlay() const { return mAsOverlay; }

 private:
  std::unique_ptr<qvxgame::CStaticObject3D> mModel;
  float mVu = 0, mVv = 0, mDx = 0, mDy = 0;
  float mU = 0, mV = 0;
  float mOwnAlpha = 1;
  int mInfinity = 1;
  int mAsOverlay = 0;
  int mPlay = kPlaying;
  int mDirection = 1;
};
