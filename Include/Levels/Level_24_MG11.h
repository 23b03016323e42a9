#pragma once
// A memory game of 24 tiles in 12 pairs: the player turns one tile face up,
// then a second; a matching pair stays open and sparkles, a wrong pair
// turns back down. Solved when all twelve pairs are open.
#include <memory>
#include <string>

#include "Levels/BaseLevel.h"

class CSimpleFrameAnim;
namespace ParticleEngine {
class CParticleEffect;
}

class CLevel_24_MG11 : public CBaseLevel {
 public:
  static constexpr int kTiles = 24;
  static constexpr int kPairs = 12;
  // Input rests this long after every click.
  static constexpr float kLockTime = 0.33f;
  // The second tile shows this long before the pair is judged.
  static constexpr float kRevealTime = 0.5f;

  struct SMemoryTile {
    SMemoryTile();
    ~SMemoryTile();
    CSimpleFrameAnim* Anim = nullptr;                         // not owned
    qvxgame::CTriangleObject3D* HitArea = nullptr;            // not owned
    std::unique_ptr<ParticleEngine::CParticleEffect> Effect;  // the sparkle of a found pair
    int InPlay = 1;

    bool HitTest(const qvxmath::Vec3& point) const;
    void TurnUp();
    void TurnDown();
    void Lock();
    void CreateEffect();
    void DeleteEffect();
    void Clear();
  };

  int Load(int flags) override;
  int UnLoad(int flags) override;
  int OnAction(const std::wstring& name, int mode) override;
  void RenderObject(SBackObject& entry) override;
  void OnUpdate(float dt, qvxgame::CMouseCursor* cursor) override;

  // Tiles 0..11 are the A tiles of pairs 1..12, tiles 12..23 their B tiles.
  static bool IsPair(int a, int b) { return a - b == kPairs || b - a == kPairs; }
  static std::wstring HighlightName(int tile);

  int mActive = 0;
  SMemoryTile mTiles[kTiles];
  int mMatchedCount = 0;
  float mLockTime = 0.0f;
  float mRevealTime = 0.0f;
  int mFirstTile = -1;
  int mSecondTile = -1;

 private:
  void BindTiles();
  void PlayStep(float dt, qvxgame::CMouseCursor* cursor);
  void JudgePair();
  // The framework shows or hides the highlight after a delay, with a fade.
  void FadeHighlight(int tile, bool in);
  void HideHighlight(int tile);
  int HitTile(qvxgame::CMouseCursor* cursor, const qvxmath::Vec3& p) const;
};
