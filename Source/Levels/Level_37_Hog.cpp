/*
 * Keeps a flame at the head of a moving match. OnAction looks up both objects and switches
 * Following; while it is set, OnUpdate moves the flame to the match's position plus a fixed
 * offset, and RenderObject draws it with the A_PuhLetaet_01 entry.
 */
#include "Levels/Level_37_Hog.h"

#include "Levels/SceneScript.h"
#include "Logic/ActionKeywords.h"
#include "Objects/BaseEffect.h"
#include "Objects/SimpleFrameAnim.h"
#include "qvxgame/BaseGeometryObject.h"
#include "qvxgame/StaticObject3D.h"

namespace {

// Where the flame sits on the match's head.
const qvxmath::Vec3 kFlameOffset(5.0f, 0.0f, 13.0f);

}  // namespace

int CLevel_37_Hog::OnAction(const std::wstring& name, int mode) {
  if (mode == ARM_TEST) return 1;
  if (IsActionName(name, L"a_back_start")) {
    Following = false;
    Match = GetStaticObject(L"SF_H37Spichka");
    Flame = GetObjectByName(L"O_OgonSvechi_01");
    SetObjectCustomRender(L"A_PuhLetaet_01", 1);
  } else if (IsActionName(name, L"a_spisha_hog37")) {
    Following = true;
    // The lamp is lit already: the flame is gone for this visit.
    if (StoryFlag(L"find", L"H37_Spicka_lampada") == 1) {
      Following = false;
      if (Flame) Flame->SetVisible(0);
      // With Flame null the later actions, the update and the drawing pass it over until
      // a_back_start looks it up again.
      Flame = nullptr;
    }
    if (auto* anim = EffectCast<CSimpleFrameAnim>(Flame)) anim->PlayLoop();
  } else if (IsActionName(name, L"a_spicha_viz_return_h37")) {
    Following = false;
    if (Flame) Flame->SetVisible(0);
  } else if (IsActionName(name, L"a_close_spicha_hog37")) {
    Following = false;
    if (Flame) {
      Flame->Stop(0);
      Flame->SetVisible(0);
    }
    RunSceneAction(*this, L"A_Hog37_spicka_na_meste");
  }
  return 1;
}

void CLevel_37_Hog::OnUpdate(float dt, qvxgame::CMouseCursor* cursor) {
  if (Following && Match && Flame) {
    // The flame is placed before its own update, so that update already works from this frame's
    // position.
    Flame->SetPosition3D(Match->GetPosition3D() + kFlameOffset);
    Flame->Update(dt, nullptr);
  }
  UpdateFixedStep(dt, 0);
  CBaseLevel::OnUpdate(dt, cursor);
}

void CLevel_37_Hog::UpdateFixedStep(float dt, int) {
  static float accumulator = 0.0f;
  AdvanceFixedStep(accumulator, dt);
}

void CLevel_37_Hog::RenderObject(SBackObject& entry) {
  // The entry is drawn first, which puts the flame on top of it.
  CBaseBack::RenderObject(entry);
  if (Following && Flame && IsEntryNamed(entry, L"A_PuhLetaet_01")) Flame->Render();
}
