/*
 * Runs a keypad with a six-digit display, a delete key and an enter key. Scene actions switch it
 * on through Active and tell it through CodeKnown whether an entry may be tested. UpdateKeys turns
 * presses into changes of Digits and EnteredCount, and TestEntry either runs the completing action
 * or clears the entry and starts FlashTimer. While that timer runs the keys are not read, and
 * RenderObject shows the blinking display in place of the digits.
 */
#include "Regions/Region_55_2.h"

#include <cmath>

#include "Globals.h"
#include "Levels/SceneScript.h"
#include "qvxcore/InputSystem.h"
#include "qvxgame/GameCore.h"
#include "qvxgame/StaticObject3D.h"

namespace {
const int kCombination[CRegion_55_2::kDigits] = {9, 4, 9, 2, 3, 7};
const wchar_t kAnchor[] = L"S_B55TenjKnopki_01";
const wchar_t kPress[] = L"55_Nazhimaem_knopku";
const wchar_t kRelease[] = L"55_Otpuskaem_knopku";
const wchar_t kNoCode[] = L"a_show_text_no_kod_b55";
const float kPi = 3.14159265f;

// The number of the key and of the display model that stand for a digit:
// 1..9 as themselves, 0 as 11 (key) and 10 (display).
int KeyNumber(int digit) { return digit == 0 ? 11 : digit; }
int DisplayNumber(int digit) { return digit == 0 ? 10 : digit; }
}  // namespace

// A key without a hover model shows its normal one with an overlay on top. A key without a pressed
// model is not drawn at all while it is down.
void CRegion_55_2::CCustomButton::Render() {
  switch (mState) {
    case STATE_IDLE:
      if (mNormal) mNormal->Render();
      break;
    case STATE_HOVER:
      if (mHover) {
        mHover->Render();
      } else if (mNormal) {
        mNormal->Render();
        if (HighlightEnabled) mNormal->RenderAsOverlay(mHighlight);
      }
      break;
    default:
      if (mPressed) mPressed->Render();
      break;
  }
}

int CRegion_55_2::OnAction(const std::wstring& name, int mode) {
  if (mode == 1) return 1;
  if (IsActionName(name, L"a_back_start")) {
    SetUp();
  } else if (IsActionName(name, L"a_reset_counter_b55r2")) {
    Active = 1;
    ClearEntry();
    SetObjectCustomRender(kAnchor, 1);
    if (::mGameCore && ::mGameCore->GetInput()) ::mGameCore->GetInput()->ClearAllState();
  } else if (IsActionName(name, L"a_start_mg_b55r2")) {
    CodeKnown = 1;
  } else if (IsActionName(name, L"a_activate_buttons")) {
    Active = 1;
  } else if (IsActionName(name, L"a_skip") || IsActionName(name, L"a_b55r2_mg_completed")) {
    Active = 0;
    CodeKnown = 0;
  }
  return 1;
}

void CRegion_55_2::SetUp() {
  CButton::SetGameCore(::mGameCore);
  auto bind = [this](CCustomButton& key, int number) {
    key.SetNormalModel(GetStaticObject(SeriesName(L"S_B55Knopka_%.2d", number)));
    key.SetPickArea(GetTriangleObject(SeriesName(L"TM_B55Kn_%.2d", number)));
    key.ResetState();
  };
  for (int d = 0; d < 10; ++d) bind(DigitKeys[d], KeyNumber(d));
  // The digits use the numbers 1 to 9 and 11, which leaves 10 and 12 for these two keys.
  bind(DeleteKey, 10);
  bind(EnterKey, 12);
  for (int r = 0; r < kDigits; ++r)
    for (int d = 0; d < 10; ++d) {
      wchar_t name[40];
      // Each display position has its own set of digit models: a 0 in the first position is
      // S_B55Cifra1_10.
      std::swprintf(name, 40, L"S_B55Cifra%d_%.2d", r + 1, DisplayNumber(d));
      DigitModels[r][d] = GetStaticObject(name);
    }
  FlashTimer = 0.0f;
  ClearEntry();
  Active = 0;
  CodeKnown = 0;
}

void CRegion_55_2::ClearEntry() {
  EnteredCount = 0;
  // -1 marks an empty position, since 0 is a digit that can be entered.
  for (int& d : Digits) d = -1;
}

void CRegion_55_2::AppendDigit(int digit) {
  // A seventh digit is not refused: it wipes the full entry and becomes the first digit of a new
  // one.
  if (EnteredCount >= kDigits) ClearEntry();
  Digits[EnteredCount++] = digit;
}

void CRegion_55_2::DeleteDigit() {
  if (EnteredCount > 0) Digits[--EnteredCount] = -1;
}

void CRegion_55_2::TestEntry() {
  // An entry that is too short counts as wrong without a look at its digits.
  bool right = EnteredCount == kDigits;
  for (int i = 0; i < kDigits && right; ++i) right = Digits[i] == kCombination[i];
  if (right) {
    RunSceneAction(*this, L"a_b55r2_mg_completed");
    return;
  }
  PlaySceneSound(L"55_Nabrana_kombinatciya_0");
  ClearEntry();
  // Any value above 0 means the flash is running, so it has to start slightly above 0.
  FlashTimer = 0.001f;
}

void CRegion_55_2::UpdateKeys(float dt, qvxgame::CMouseCursor* cursor) {
  CButton::ResetHoverClaim();
  for (int d = 0; d < 10; ++d) {
    CCustomButton& key = DigitKeys[d];
    key.Update(dt, cursor);
    if (key.IsPressed()) {
      PlaySceneSound(kPress);
      // The digit is entered even when the code is not known yet; the enter key then clears it
      // without a test.
      if (!CodeKnown) RunSceneAction(*this, kNoCode);
      AppendDigit(d);
      return;  // one key a frame; enter and delete wait
    }
    if (key.IsReleased()) PlaySceneSound(kRelease);
  }
  EnterKey.Update(dt, cursor);
  if (EnterKey.IsPressed()) {
    PlaySceneSound(kPress);
    if (CodeKnown) {
      TestEntry();
    } else {
      RunSceneAction(*this, kNoCode);
      PlaySceneSound(kPress);
      ClearEntry();
    }
    // A press of enter ends the frame here, so delete cannot change the entry that TestEntry has
    // just handled.
    return;
  }
  if (EnterKey.IsReleased()) PlaySceneSound(kRelease);
  DeleteKey.Update(dt, cursor);
  if (DeleteKey.IsPressed()) {
    PlaySceneSound(kPress);
    DeleteDigit();
  } else if (DeleteKey.IsReleased()) {
    PlaySceneSound(kRelease);
  }
}

void CRegion_55_2::OnUpdate(float dt, qvxgame::CMouseCursor* cursor) {
  if (Active) {
    if (FlashTimer > 0.0f) {
      // The timer stands still while the keypad is inactive, and returning it to 0 lets the keys
      // be read again.
      FlashTimer += dt;
      if (FlashTimer > 1.0f) FlashTimer = 0.0f;
    } else {
      UpdateKeys(dt, cursor);
    }
  }
  CBaseRegion::OnUpdate(dt, cursor);
}

void CRegion_55_2::RenderObject(SBackObject& entry) {
  CBaseRegion::RenderObject(entry);
  if (!IsEntryNamed(entry, kAnchor)) return;
  // The cosine has a period of half a second. The eights are lit up to 0.125, from 0.375 to 0.625,
  // and again from 0.875 to the end.
  if (FlashTimer > 0.0f) {
    // The display blinks all eights twice in its second.
    if (std::cos(4.0f * kPi * FlashTimer) > 0.0f)
      for (int r = 0; r < kDigits; ++r)
        if (DigitModels[r][8]) DigitModels[r][8]->Render();
  } else if (!Active) {
    // An inactive keypad draws neither digits nor keys.
    return;
  } else {
    for (int r = 0; r < EnteredCount && r < kDigits; ++r)
      if (Digits[r] >= 0 && DigitModels[r][Digits[r]]) DigitModels[r][Digits[r]]->Render();
  }
  for (CCustomButton& key : DigitKeys) key.Render();
  EnterKey.Render();
  DeleteKey.Render();
}
