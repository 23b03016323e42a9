/*
 * Shows at most one of three floating keys and keeps its click area, particle effect and shadow
 * attached to it. Actions choose the key through Key.Shown, which is also the index into the three
 * arrays; Key.Update then copies the key's position to its companions. RenderObject draws the
 * effect and shadow just before the fire video's entry.
 */
#include "Levels/Level_6.h"

#include "Levels/SceneScript.h"
#include "Logic/ActionKeywords.h"
#include "Objects/BaseEffect.h"
#include "Objects/ROPlavaet.h"
#include "qvxgame/StaticObject3D.h"
#include "qvxgame/TriangleObject3D.h"

// Any index above 2 means that no key is shown, so the range test must come before the arrays are
// used. The floating offset is added on top of the object's own position; without it the click
// area and shadow would not follow the bobbing.
void CLevel_6::SFloatingKey::Update(float dt) {
  if (Shown > 2 || !FindObject[Shown]) return;
  qvxmath::Vec3 p = FindObject[Shown]->GetPosition3D();
  if (const auto* floating = EffectCast<CROPlavaet>(FindObject[Shown])) p += floating->GetOffset();
  if (ClickArea[Shown]) ClickArea[Shown]->SetPosition3D(p);
  if (Particle[Shown]) Particle[Shown]->SetPosition3D(p);
  if (Shadow) Shadow->SetPosition3D(p);
  if (Particle[Shown]) Particle[Shown]->Update(dt, nullptr);
}

void CLevel_6::ShowKey(int key) {
  Key.Shown = static_cast<unsigned char>(key);
  RunSceneAction(*this, L"B6_start_particle_effect_keys");
}

int CLevel_6::OnAction(const std::wstring& name, int mode) {
  if (mode == ARM_TEST) return 1;
  if (IsActionName(name, L"a_back_start")) {
    SetObjectCustomRender(L"A_B6VideoFire", 1);
    Key = SFloatingKey();
    for (int k = 0; k < 3; ++k) {
      // Slots 0..2 stand for keys 2..4, so slot 1 uses TF_B11Klyuch3 and F_B11Klyuch3. The three
      // slots look up the same particle effect name.
      Key.ClickArea[k] = GetTriangleObject(SeriesName(L"TF_B11Klyuch%d", k + 2));
      Key.FindObject[k] = GetObjectByName(SeriesName(L"F_B11Klyuch%d", k + 2));
      Key.Particle[k] = GetObjectByName(L"A_EffectKluch2");
    }
    // A key already found on the way floats here; the last of them wins.
    for (int i = 2; i <= 4; ++i)
      if (StoryFlag(L"find", SeriesName(L"B11Klyuch%d", i).c_str()) == 1) ShowKey(i - 2);
    Key.Shadow = GetStaticObject(L"S_tenj");
    return 1;
  }
  const wchar_t* const shows[] = {L"B6_show_key_2", L"B6_show_key_3", L"B6_show_key_4"};
  for (int k = 0; k < 3; ++k)
    if (IsActionName(name, shows[k])) ShowKey(k);
  if (IsActionName(name, L"B6_hide_keys")) {
    Key.Shown = kNoKey;
    RunSceneAction(*this, L"B6_stop_particle_effect_keys");
  }
  return 1;
}

void CLevel_6::OnUpdate(float dt, qvxgame::CMouseCursor* cursor) {
  Key.Update(dt);
  UpdateFixedStep(dt, 0);
  CBaseLevel::OnUpdate(dt, cursor);
}

void CLevel_6::UpdateLevelObjects(float dt) {
  Key.Update(dt);
  CBaseLevel::UpdateLevelObjects(dt);
}

void CLevel_6::UpdateFixedStep(float dt, int) {
  // A function static outlives the call and is shared by all instances of this level.
  static float accumulator = 0.0f;
  AdvanceFixedStep(accumulator, dt);
}

void CLevel_6::RenderObject(SBackObject& entry) {
  if (Key.Shown <= 2 && IsEntryNamed(entry, L"A_B6VideoFire")) {
    if (Key.Particle[Key.Shown]) Key.Particle[Key.Shown]->Render();
    if (Key.Shadow) Key.Shadow->Render();
  }
  CBaseBack::RenderObject(entry);
}
