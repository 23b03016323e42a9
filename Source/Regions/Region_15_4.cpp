/*
 * Fades a lit scene into darkness and back out through four video objects that this region draws
 * itself. The start action claims the videos and caches their pointers; a later action sets
 * mDarkRunning, after which OnUpdate drives mDarkFade up and down and runs one scene action at the
 * peak and one at the end. RenderObject reads the same fade and stage to choose what to draw.
 * Closing the region gives the videos back.
 */
#include "Regions/Region_15_4.h"

#include "Levels/SceneScript.h"
#include "Logic/ActionKeywords.h"
#include "Objects/BaseEffect.h"
#include "qvxgame/VideoObject3D.h"

// The spelling of these names is repeated in the start action and in RenderObject and must agree
// in all three places.
const wchar_t* const CRegion_15_4::kVideoNames[4] = {L"A_VideoVentilatorLight", L"A_VideoLigth",
                                                     L"A_VideoVentilatorDark", L"A_VideoDark"};

int CRegion_15_4::OnAction(const std::wstring& name, int mode) {
  if (mode == ARM_TEST) return 1;
  if (IsActionName(name, L"a_back_start")) {
    for (const wchar_t* video : kVideoNames) SetObjectCustomRender(video, 1);
    auto video = [this](const wchar_t* entry) { return EffectCast<qvxgame::CVideoObject3D>(GetObjectByName(entry)); };
    mVideoLight = video(L"A_VideoLigth");
    mVideoVentilatorLight = video(L"A_VideoVentilatorLight");
    mVideoDark = video(L"A_VideoDark");
    mVideoVentilatorDark = video(L"A_VideoVentilatorDark");
    mDarkFade = 0.0f;
    mDarkRunning = 0;
    mDarkStage = 0;
  }
  if (IsActionName(name, L"B15_R4_start_dark_video")) mDarkRunning = 1;
  if (IsActionName(name, L"close_region")) {
    mDarkRunning = 0;
    for (const wchar_t* video : kVideoNames) SetObjectCustomRender(video, 0);
    // The pig was taken already: the close-up's end comes at once.
    if (StoryFlag(L"find", L"B15_R4_take_pig") == 1) {
      RunSceneAction(*this, L"B15_R4_show_static");
      RunSceneAction(*this, L"B15_R4_open_find");
    }
  }
  return 1;
}

void CRegion_15_4::OnUpdate(float dt, qvxgame::CMouseCursor* cursor) {
  if (mDarkRunning) {
    if (mDarkStage == 0) {
      mDarkFade += 0.5f * dt;
      // At 0.5 a second the rise takes 2 seconds. The stage changes with the fade clamped to 1, so
      // the lit videos drop out while the dark ones are at full alpha.
      if (mDarkFade > 1.0f) {
        mDarkFade = 1.0f;
        RunSceneAction(*this, L"B15_R4_show_static");
        mDarkStage = 1;
      }
    } else if (mDarkStage == 1) {
      mDarkFade -= 2.0f * dt;
      if (mDarkFade < 0.0f) {
        mDarkFade = 0.0f;
        RunSceneAction(*this, L"B15_R4_open_find");
        mDarkStage = 2;
        mDarkRunning = 0;
      }
    }
  }
  CBaseRegion::OnUpdate(dt, cursor);
}

void CRegion_15_4::RenderObject(SBackObject& entry) {
  const struct {
    qvxgame::CVideoObject3D* video;
    const wchar_t* name;
    bool dark;
  } videos[] = {
      {mVideoLight, L"A_VideoLigth", false},
      {mVideoVentilatorLight, L"A_VideoVentilatorLight", false},
      {mVideoDark, L"A_VideoDark", true},
      {mVideoVentilatorDark, L"A_VideoVentilatorDark", true},
  };
  for (const auto& v : videos) {
    if (!v.video || !IsEntryNamed(entry, v.name)) continue;
    if (!v.dark) {
      // The lit videos vanish once the darkening has passed its peak.
      if (mDarkStage == 0) v.video->Render();
    } else if (mDarkRunning) {
      v.video->SetAlpha(mDarkFade);
      v.video->Render();
    }
    // A matched video does not reach the base renderer even when nothing was drawn, which is what
    // keeps it hidden.
    return;
  }
  CBaseBack::RenderObject(entry);
}
