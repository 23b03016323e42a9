/*
 * Places tutorial messages and limits which actions pass while one is shown. ApplyTutorialGate
 * opens the message on its trigger, then judges the action and, on the closing one, moves the
 * tutorial on.
 */
#include "Levels/Pieces/TutorialGate.h"

#include <algorithm>

#include "Globals.h"
#include "Interface/HintMenu.h"
#include "Levels/BaseBack.h"
#include "Levels/SceneMode.h"
#include "Levels/SceneScript.h"
#include "Logic/EpisodeServices.h"
#include "qvxcore/RenderSystem.h"
#include "qvxcore/Trace.h"

float PanelLineShift() {
  const float wide = mRenderSys ? mRenderSys->GetWideKoefY() : 1.0f;
  const float h = std::min(wide * mHeight2D, 960.0f);
  // Half the height beyond 768, with the height capped at 960: 768 gives 0, and 960 or more gives
  // 96.
  return (h - 768.0f) * 0.5f;
}

qvxmath::Vec3 TutorialTarget(const STutorialPlace& place) {
  // A panel item overrides the coordinates in the table.
  if (place.panelItem) return mEpisodePanel ? mEpisodePanel->GetItemPosition(place.panelItem, 0) : qvxmath::Vec3();
  return qvxmath::Vec3(place.x, place.y, place.belowPanelLine ? place.z - PanelLineShift() : place.z);
}

void ShowTutorialMessage(CHintMenu* box, std::span<const STutorialPlace> places, const std::wstring& name) {
  if (!box) return;
  for (const STutorialPlace& p : places) {
    if (!IsActionName(name, p.name)) continue;
    box->SelectHint(p.name);
    if (box->ShowAt(TutorialTarget(p), 1, 1, 0, 0.0f, 2.0f, p.side, p.vertical))
      qvxcore::TraceFormat(L"tutorial %s", p.name);
    return;
  }
}

bool IsTutorialShown(const CBaseBack& scene, const wchar_t* name, bool exactName) {
  if (!name || scene.GetMode() != SM_TUTORIAL) return false;
  return exactName ? scene.TutorialName == name : IsActionName(scene.TutorialName, name);
}

// Returns -1 when this tutorial is not showing, 0 when the action is not the one it waits for, and
// 1 when the action is allowed.
int ApplyTutorialGate(CBaseBack& scene, const STutorialGate& gate, const std::wstring& name, bool exactName) {
  // Opening comes before the test, so the action that opens the message is already judged by it.
  if (gate.opener && IsActionName(name, gate.opener)) scene.OpenTutorial(gate.message);
  if (!IsTutorialShown(scene, gate.message, exactName)) return -1;
  if (!scene.IsActionOfObject(name, gate.kind, gate.tag, gate.object, gate.clickArea)) return 0;
  if (IsActionName(name, gate.closer)) {
    // The current message closes before the next opens, and the follow-up action runs last.
    scene.CloseTutorial(gate.message);
    if (gate.next) scene.OpenTutorial(gate.next);
    if (gate.after) RunSceneAction(scene, gate.after);
  }
  return 1;
}
