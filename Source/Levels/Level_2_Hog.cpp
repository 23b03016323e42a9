#include "Levels/Level_2_Hog.h"

#include "Interface/HintMenu.h"
#include "Levels/Pieces/TutorialGate.h"
#include "Levels/SceneScript.h"
#include "Logic/ActionKeywords.h"
#include "Logic/UserInfo.h"

namespace {

const STutorialPlace kPlaces[] = {
    {L"HintHogSpisok", -270.0f, 0.0f, 270.0f, false, 0, 0},
    {L"HintRed", -215.0f, 0.0f, -330.0f, true, 0, 8},
    {L"HintNoj", -260.0f, 0.0f, 90.0f, false, 0, 0},
    {L"HintNojPush", 340.0f, 0.0f, -140.0f, false, 2, 8},
};

const STutorialGate kSpisok = {
    nullptr, L"HintHogSpisok", L"complex", L"hog", L"PlastikCard", L"THK_PlastikCard_03", L"del_THK_PlastikCard_03"};
const STutorialGate kNoj = {nullptr,  L"HintNoj",   L"simple",          L"sfind",
                            L"H2Noj", L"TSF_H2Noj", L"del_sfind_H2Noj", L"HintNojPush"};
const STutorialGate kNojPush = {nullptr,  L"HintNojPush", L"simple",         L"spush",
                                L"H2Noj", L"TSP_H2Noj",   L"del_spush_H2Noj"};

}  // namespace

int CLevel_2_Hog::OpenTutorial(const std::wstring& name) {
  if (mCurrentUser.ShowTips == 0) return 0;
  ShowTutorialMessage(mHintMenu, kPlaces, name);
  return CBaseLevel::OpenTutorial(name);
}

int CLevel_2_Hog::OnAction(const std::wstring& name, int mode) {
  if (mode == ARM_TEST) return 1;
  if (IsActionName(name, L"a_back_start")) {
    RedHintTimer = 0.0f;
    SetObjectCustomRender(L"Model_Name", 1);
  }
  if (IsActionName(name, L"a_rehint_panel_H2Noj")) {
    CloseTutorial(L"HintNojPush");
    OpenTutorial(L"HintNoj");
  }
  if (IsActionName(name, L"a_HintNoj")) OpenTutorial(L"HintNoj");
  if (IsActionName(name, L"a_HintHogSpisok")) OpenTutorial(L"HintHogSpisok");

  int answer = ApplyTutorialGate(*this, kSpisok, name, true);
  if (answer >= 0) return answer;

  if (IsActionName(name, L"a_HintRed")) {
    OpenTutorial(L"HintRed");
    RedHintTimer = 0.0f;
  }
  // The red-item message waits for a press (OnUpdate).
  if (IsTutorialShown(*this, L"HintRed", true)) return 0;

  for (const STutorialGate* gate : {&kNoj, &kNojPush}) {
    answer = ApplyTutorialGate(*this, *gate, name, true);
    if (answer >= 0) return answer;
  }
  return 1;
}

void CLevel_2_Hog::OnUpdate(float dt, qvxgame::CMouseCursor* cursor) {
  if (IsTutorialShown(*this, L"HintRed", true)) {
    RedHintTimer += dt;
    if (RedHintTimer > 1.0f && MousePressed(0)) {
      CloseTutorial(L"HintRed");
      RunSceneAction(*this, L"a_end_hint_red_hog2");
    }
  }
  CBaseLevel::OnUpdate(dt, cursor);
}

void CLevel_2_Hog::OnPanelItemCleared(const std::wstring& item) {
  if (item == L"H2Noj" && TutorialName == L"HintNoj" && mHintMenu) {
    RunSceneAction(*this, L"a_clear_Noj_from_cursor");
    CloseTutorial(L"HintNoj");
  }
  CBaseLevel::OnPanelItemCleared(item);
}

void CLevel_2_Hog::RenderObject(SBackObject& entry) { RenderObjectSkipModelName(*this, entry); }
