/*
 * Runs a memory game in which tiles are turned up two at a time and stay up when they match.
 * OnAction() binds the tiles and sets the starting state, OnUpdate() advances the timers and lets
 * PlayStep() handle clicks, and JudgePair() settles the two chosen tiles. They share two timers
 * and two tile indices: a timer at 0 is stopped, a tiny positive value starts it, and an index of
 * -1 means that no tile is chosen.
 */
#include "Levels/Level_24_MG11.h"

#include "Globals.h"
#include "Levels/SceneScript.h"
#include "Logic/ActionKeywords.h"
#include "Logic/ActionStep.h"
#include "Objects/SimpleFrameAnim.h"
#include "ParticleEngine/ParticleEffect.h"
#include "qvxgame/MouseCursor.h"
#include "qvxgame/TriangleObject3D.h"

namespace {
const wchar_t kAnchor[] = L"A_effectPlitkaDone";
const wchar_t kWin[] = L"a_Back_24_MG11_complete";
const wchar_t kTurnUp[] = L"24_Perevorachivaem_figurku";
const wchar_t kTurnDown[] = L"24_Figurki_pryachutsya";

// Pair number (1..12) and side letter of a tile.
int PairOf(int tile) { return tile % CLevel_24_MG11::kPairs + 1; }
// Tiles below kPairs are side A and the rest side B. With 12 pairs, tile 0 is A1 and tile 12 is
// B1, so both carry pair number 1.
const wchar_t* SideOf(int tile) { return tile < CLevel_24_MG11::kPairs ? L"A" : L"B"; }
std::wstring TileName(const wchar_t* format, int tile) {
  wchar_t buf[64];
  std::swprintf(buf, 64, format, SideOf(tile), PairOf(tile));
  return buf;
}
}  // namespace

// ---- the tile ---------------------------------------------------------------------------

CLevel_24_MG11::SMemoryTile::SMemoryTile() = default;
CLevel_24_MG11::SMemoryTile::~SMemoryTile() = default;

bool CLevel_24_MG11::SMemoryTile::HitTest(const qvxmath::Vec3& point) const {
  // Lock() clears InPlay, so a matched tile no longer answers the cursor and can't be chosen
  // again.
  return InPlay && HitArea && IsHit(HitArea, point);
}
void CLevel_24_MG11::SMemoryTile::TurnUp() {
  if (Anim) Anim->Play();
}
void CLevel_24_MG11::SMemoryTile::TurnDown() {
  if (Anim) Anim->PlayBack();
}
void CLevel_24_MG11::SMemoryTile::Lock() {
  if (Effect) Effect->Start(1);
  InPlay = 0;
}
void CLevel_24_MG11::SMemoryTile::CreateEffect() {
  Effect = std::make_unique<ParticleEngine::CParticleEffect>(::mGameCore);
  if (!Effect->LoadEffect(L"Data\\Particles\\Q_B24MG11_plitka", 0, nullptr, 11)) {
    // If loading fails the tile goes without an effect; the code that uses Effect tests it for
    // null.
    Effect.reset();
    return;
  }
  // The hit area may not be bound yet at this point, so BindTiles() places the effect again once
  // it is.
  if (HitArea) Effect->SetPosition3D(HitArea->GetPosition3D());
  Effect->Stop(0);
}
void CLevel_24_MG11::SMemoryTile::DeleteEffect() { Effect.reset(); }
// Effect is left alone here, because it lives from Load() to UnLoad() while the scene objects are
// bound anew on each start.
void CLevel_24_MG11::SMemoryTile::Clear() {
  Anim = nullptr;
  HitArea = nullptr;
  InPlay = 1;
}

// ---- the scene --------------------------------------------------------------------------

std::wstring CLevel_24_MG11::HighlightName(int tile) { return TileName(L"A_zasvet%ls%d", tile); }

int CLevel_24_MG11::Load(int flags) {
  for (SMemoryTile& t : mTiles) t.CreateEffect();
  return CBaseLevel::Load(flags);
}

int CLevel_24_MG11::UnLoad(int flags) {
  for (SMemoryTile& t : mTiles) t.DeleteEffect();
  return CBaseLevel::UnLoad(flags);
}

void CLevel_24_MG11::BindTiles() {
  for (int i = 0; i < kTiles; ++i) {
    SMemoryTile& t = mTiles[i];
    t.Clear();
    t.Anim = dynamic_cast<CSimpleFrameAnim*>(GetObjectByName(TileName(L"O_plitka%ls%d_01", i)));
    t.HitArea = GetTriangleObject(TileName(L"TM_MG11plitka%ls%d", i));
    if (t.Effect && t.HitArea) t.Effect->SetPosition3D(t.HitArea->GetPosition3D());
    t.InPlay = 1;
  }
}

int CLevel_24_MG11::OnAction(const std::wstring& name, int mode) {
  if (mode == 1) return 1;
  if (IsActionName(name, L"a_back_start")) {
    SetObjectCustomRender(kAnchor, 1);
    BindTiles();
    mMatchedCount = 0;
    mLockTime = mRevealTime = 0.0f;
    mActive = 0;
    mFirstTile = mSecondTile = -1;
    if (StoryFlag(L"find", L"B24MG11ActiveNow") == 1) mActive = 1;
  } else if (IsActionName(name, L"a_skip")) {
    // Tiles already matched are up, so the skip turns only those still in play.
    for (SMemoryTile& t : mTiles)
      if (t.InPlay) t.TurnUp();
    mActive = 0;
  } else if (IsActionName(name, kWin)) {
    mActive = 0;
  } else if (IsActionName(name, L"a_start_mg_b24mg11")) {
    mActive = 1;
  }
  return 1;
}

void CLevel_24_MG11::FadeHighlight(int tile, bool in) {
  SActionStep step;
  step.Verb = AV_VISIBLE;
  step.Type = AT_OBJ;
  step.par1 = HighlightName(tile);
  step.par2 = in ? L"alpha+_0.2" : L"alpha-_0.5";
  step.par_i1 = in ? 1 : 0;
  step.time = in ? 0.33f : 0.5f;
  ExecuteAction(&step, 0, true);
}

// Hides the highlight at once, for a tile that goes back down; a matched pair fades out through
// FadeHighlight() instead.
void CLevel_24_MG11::HideHighlight(int tile) { SetObjectVisibleSaved(HighlightName(tile), 0, L"", false); }

void CLevel_24_MG11::OnUpdate(float dt, qvxgame::CMouseCursor* cursor) {
  for (SMemoryTile& t : mTiles)
    if (t.Effect) t.Effect->Update(dt, nullptr);
  // The lock keeps PlayStep() from running, so no click counts while a tile is turning. The reveal
  // timer advances only in PlayStep(), so after the second tile the full lock passes first, then
  // the reveal time, and only then is the pair judged.
  if (mLockTime > 0.0f) {
    mLockTime += dt;
    if (mLockTime > kLockTime) mLockTime = 0.0f;
  } else if (mActive) {
    PlayStep(dt, cursor);
  }
  CBaseLevel::OnUpdate(dt, cursor);
}

void CLevel_24_MG11::JudgePair() {
  const int a = mFirstTile, b = mSecondTile;
  if (IsPair(a, b)) {
    mTiles[a].Lock();
    mTiles[b].Lock();
    PlaySceneSound(L"24_Figurki_zafiksirovalis");
    FadeHighlight(a, false);
    FadeHighlight(b, false);
    // The count is in tiles, not pairs, which is why a match adds 2 and the total is compared with
    // kTiles.
    mMatchedCount += 2;
    if (mMatchedCount >= kTiles) {
      mActive = 0;
      RunSceneAction(*this, kWin);
    }
  } else {
    PlaySceneSound(kTurnDown);
    mTiles[a].TurnDown();
    mTiles[b].TurnDown();
    // A mismatch locks input again while both tiles turn back; a match needs no lock because its
    // tiles don't move.
    mLockTime = 0.0001f;
    HideHighlight(a);
    HideHighlight(b);
  }
  mFirstTile = mSecondTile = -1;
}

void CLevel_24_MG11::PlayStep(float dt, qvxgame::CMouseCursor* cursor) {
  // While two tiles are being shown, clicks are ignored until JudgePair() has cleared both
  // indices.
  if (mRevealTime > 0.0f) {
    mRevealTime += dt;
    if (mRevealTime > kRevealTime) {
      mRevealTime = 0.0f;
      JudgePair();
    }
    return;
  }
  if (!cursor) return;
  const qvxmath::Vec3 p = cursor->GetPosition3D(1);
  const bool released = MouseReleased(0);
  for (int i = 0; i < kTiles; ++i) {
    if (!mTiles[i].HitTest(p)) continue;
    ShowClickCursor(cursor);
    if (!released) continue;
    if (mFirstTile < 0) {
      PlaySceneSound(kTurnUp);
      mFirstTile = i;
      mTiles[i].TurnUp();
      FadeHighlight(i, true);
      mLockTime = 0.0001f;
    } else if (mSecondTile < 0) {
      // A second click on the same tile takes the choice back. Without this test the tile would be
      // judged against itself.
      if (i == mFirstTile) {
        PlaySceneSound(kTurnDown);
        mFirstTile = -1;
        mTiles[i].TurnDown();
        HideHighlight(i);
        mLockTime = 0.0001f;
      } else {
        PlaySceneSound(kTurnUp);
        mSecondTile = i;
        mTiles[i].TurnUp();
        mLockTime = 0.0001f;
        // Starts the reveal; the pair is judged in a later frame, so the player gets to see the
        // second tile.
        mRevealTime = 0.0001f;
        FadeHighlight(i, true);
      }
    }
    return;  // the first tile acted on ends the search
  }
}

void CLevel_24_MG11::RenderObject(SBackObject& entry) {
  if (!IsEntryNamed(entry, kAnchor)) {
    CBaseLevel::RenderObject(entry);
    return;
  }
  // The anchor entry only marks the place in the drawing order: the tile effects are drawn there
  // instead of the object itself.
  for (SMemoryTile& t : mTiles)
    if (t.Effect) t.Effect->Render();
}
