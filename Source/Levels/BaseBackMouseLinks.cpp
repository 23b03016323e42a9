// What the click road asks of the scene's neighbours: the scene's and the
// chapter's action runners, the game panel, the tutorial box, the tips and
// the magnifier hold. Each answers the quiet value when its neighbour is
// missing, so that a scene without a panel or a chapter still picks.
#include "Globals.h"
#include "Interface/HintMenu.h"
#include "Levels/BaseBack.h"
#include "Logic/BaseEpisod.h"
#include "Logic/EpisodeServices.h"
#include "qvxcore/InputSystem.h"
#include "qvxgame/GManagerSound.h"
#include "qvxgame/StaticObject3D.h"

int CBaseBack::RunRoadSceneAction(const std::wstring& name, int mode, const SActionStep* pattern, int flags) {
  return RunBackAction(name, mode, pattern, flags);
}

// Passes the chapter runner's own result through. Without a chapter it returns 1, so a caller
// can't tell that 1 from one the runner itself gave.
int CBaseBack::RunRoadEpisodeAction(const std::wstring& name, int mode, const SActionStep* pattern, int flags) {
  return Episode ? Episode->RunAction(name, mode, pattern, flags) : 1;
}

bool CBaseBack::HasRoadPanel() { return mEpisodePanel != nullptr; }
// No panel counts as an empty cursor, which agrees with GetRoadCursorItemName giving an empty name
// in the same case.
bool CBaseBack::IsRoadCursorEmpty() { return mEpisodePanel == nullptr || mEpisodePanel->IsCursorEmpty(); }
std::wstring CBaseBack::GetRoadCursorItemName() {
  return mEpisodePanel ? mEpisodePanel->GetCursorItemName() : std::wstring();
}
void CBaseBack::RoadTakeItem(const std::wstring& name, qvxgame::CBaseGeometryObject* object) {
  if (mEpisodePanel) mEpisodePanel->TakeSceneItem(name, object);
}
void CBaseBack::RoadReturnItem(int how) {
  if (mEpisodePanel) mEpisodePanel->ReturnItem(how);
}
// The arrow is narrowed to CStaticObject3D on the way. An object of another class, or a null
// arrow, reaches the panel as null, while the area is passed on unchanged.
void CBaseBack::RoadSetCursorKind(int kind, qvxgame::CBaseGeometryObject* arrow, qvxgame::CBaseGeometryObject* area) {
  if (mEpisodePanel) mEpisodePanel->SetCursorKind(kind, dynamic_cast<qvxgame::CStaticObject3D*>(arrow), area);
}
bool CBaseBack::IsRoadMouseOverPanel(qvxgame::CMouseCursor* cursor) {
  return mEpisodePanel && mEpisodePanel->IsMouseOverPanel(cursor, 1);
}
void CBaseBack::RoadStartHintFlight(const qvxmath::Vec3& point, qvxgame::CBaseGeometryObject* target, int flight) {
  if (mEpisodePanel) mEpisodePanel->StartHintFlight(point, target, flight);
}
void CBaseBack::RoadSetHogList(const std::wstring& hog) {
  if (mEpisodePanel) mEpisodePanel->SetHogList(hog);
}
void CBaseBack::RoadDeleteHogPushPredmet() {
  if (mEpisodePanel) mEpisodePanel->DeleteHogPushPredmet();
}
// The four outputs are written only when the answer is true. On false they keep whatever the
// caller had in them, so the result must be checked before they are read.
bool CBaseBack::GetRoadTutorialRect(float& left, float& top, float& right, float& bottom) {
  if (TutorialDialog == nullptr) return false;
  const qvxmath::Rect2 rect = TutorialDialog->GetRectRender2D(1);
  left = rect.left;
  top = rect.top;
  right = rect.right;
  bottom = rect.bottom;
  return true;
}
void CBaseBack::RoadShowTip(const std::wstring& text) { ShowTip(text); }
void CBaseBack::RoadShowItemTip(const std::wstring& item) { ShowItemTip(item); }

void CBaseBack::RoadEndZoomHold() {
  // Only hold state 2 is ended here; in any other state the call changes nothing.
  if (ZoomHoldState != 2) return;
  // The state is changed before StartZoomOut, so the zoom-out already sees the hold as over and a
  // repeated call returns at the check above.
  ZoomHoldState = -1;
  StartZoomOut();
}

// Without an input system the button reads as not pressed.
bool CBaseBack::IsRoadButtonPressed() { return mInputSys && mInputSys->IsButton(0, qvxcore::INPUT_PRESSED); }

void CBaseBack::PlayRoadClickSound() {
  if (SoundEffectManager) SoundEffectManager->Play(L"I_Klik_po_iskomomu_obektu", 1.0f, 0.0f, 0);
}
