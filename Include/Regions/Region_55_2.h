#pragma once
// A close-up of a keypad: ten digit keys, a delete key and an enter key
// above a six-digit display. Enter compares the entry with the combination
// once the player has learnt the code; without it the scripts say the code
// is missing. A wrong entry blinks the display for a second.
#include <string>

#include "Interface/Button.h"
#include "Regions/BaseRegion.h"

class CRegion_55_2 : public CBaseRegion {
 public:
  static constexpr int kDigits = 6;

  // A key that shows its normal model and, while held down, its pressed
  // model or nothing at all.
  class CCustomButton : public CButton {
   public:
    virtual void Render();
    int HighlightEnabled = 0;
  };

  int OnAction(const std::wstring& name, int mode) override;
  void OnUpdate(float dt, qvxgame::CMouseCursor* cursor) override;
  void RenderObject(SBackObject& entry) override;

  void ClearEntry();
  void AppendDigit(int digit);
  void DeleteDigit();

  int EnteredCount = 0;
  int Digits[kDigits] = {-1, -1, -1, -1, -1, -1};
  // Display position r, digit d: "S_B55Cifra%d_%.2d" (digit 0 as 10).
  qvxgame::CStaticObject3D* DigitModels[kDigits][10] = {};
  int Active = 0;
  int CodeKnown = 0;
  float FlashTimer = 0.0f;
  CCustomButton DigitKeys[10];  // by digit
  CCustomButton DeleteKey;
  CCustomButton EnterKey;

 private:
  void SetUp();
  void UpdateKeys(float dt, qvxgame::CMouseCursor* cursor);
  void TestEntry();
};
