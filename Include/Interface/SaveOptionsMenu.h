#pragma once
// Keep or revert a display change (state 23): 15 seconds to answer; no
// answer, No and Esc bring the old mode back.
#include <string>

#include "Interface/InterfaceForm.h"

class CSaveOptionsMenu : public CInterfaceForm {
 public:
  static constexpr float kCountdownSeconds = 15.0f;

  CSaveOptionsMenu(qvxgame::CGameCore* core, qvxgame::CGUIBaseObject* parent);
  long LoadProperty(const TiXmlElement* element, int flags) override;
  void Show() override;
  long Update(float dt, qvxgame::CMouseCursor* cursor) override;
  void ReLoadTexts() override;

  float GetSecondsLeft() const { return mSecondsLeft; }
  // The label's text: before, separator, the rounded seconds, " ", after.
  // The separator is " " while the form opens and "\n " afterwards.
  static std::wstring CountdownText(const std::wstring& before, float secondsLeft, const std::wstring& after,
                                    bool opening);

  static void CmdYes(qvxgame::CGUIBaseObject* object, int index);
  static void CmdNo(qvxgame::CGUIBaseObject* object, int index);

 protected:
  void ReadTexts();

  float mSecondsLeft = kCountdownSeconds;
  std::wstring mTextBefore, mTextAfter;
  qvxgame::CGUIBaseObject* mCountdownLabel = nullptr;
};

extern CSaveOptionsMenu* mSaveOptionsMenu;
