#pragma once
// One model whose texture steps through up to 32 numbered frame textures in
// a loop (effect-list keyword "ANIM_TEXTURE_LOOP"), forward or backward, with
// no rest. It answers only the engine's Stop and Pause.
#include <string>

#include "Objects/BaseEffect.h"
#include "qvxcore/Texture.h"

namespace qvxgame {
class CStaticObject3D;
}

class CROAnimTextureLoop : public CBaseEffect {
 public:
  static constexpr int kMaxTextures = 32;
  enum { kPlaying = 1, kPaused = 0, kStopped = 2 };

  explicit CROAnimTextureLoop(qvxgame::CGameCore* core);
  ~CROAnimTextureLoop() override;

  using CBaseEffect::Load;
  // Reads the keys, loads the model (none without "NameModel" or when it
  // does not load) and the frame textures TextreName + "01".. + TextreName2.
  // Always 0 with an element.
  long Load(const TiXmlElement* properties, const std::wstring& sceneFile, int flags) override;
  int Load(int flags) override;
  int UnLoad(int flags) override;
  void Release(int flags = 0) override;
  long Update(float dt, qvxgame::CMouseCursor* cursor) override;
  long Render() override;
  void Stop(int mode) override;
  void Pause() override;
  // The model's colours with their alpha scaled; not remembered.
  void SetAlpha(float alpha) override;
  void UpdateTempMatrix() override;

  // The texture index the current phase shows, -1 for none.
  int GetShownTexture() const;
  // The file name of frame texture i (0-based).
  std::wstring GetTextureName(int i) const;

  qvxgame::CStaticObject3D* Model = nullptr;
  qvxcore::CTexture Textures[kMaxTextures];
  float Speed = 1.0f;
  float Phase = 0.0f;
  int CountKadr = 0;
  uint32_t Color = 0xFFFFFFFF;
  int Napr = 1;
  int Play = kPlaying;
  int Infinity = 1;
  std::wstring TextreName;
  std::wstring TextreName2;

 private:
  void ApplyColor(float alphaFactor);
};
