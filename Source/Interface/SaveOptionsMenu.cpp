/*
 * Asks the player to confirm new video settings before a countdown runs out. Show starts the
 * countdown, and Update takes time off it once the opening is over and rewrites the label each
 * frame. CmdYes adopts and saves the settings, then goes on to mReturnGameState. CmdNo leads to
 * GS_VIDEO_REVERT, and is also what Escape and an expired countdown run.
 */
#include "Interface/SaveOptionsMenu.h"

#include "AppSetting.h"
#include "GameStates.h"
#include "Globals.h"
#include "Helpers.h"
#include "Logic/UserInfo.h"
#include "Logic/UserManager.h"
#include "qvxgame/GameCore.h"
#include "qvxgame/TextManager.h"

CSaveOptionsMenu* mSaveOptionsMenu = nullptr;

CSaveOptionsMenu::CSaveOptionsMenu(qvxgame::CGameCore* core, qvxgame::CGUIBaseObject* parent)
    : CInterfaceForm(core, parent) {
  mMotion.slides = true;
  mMotion.openFrom = qvxmath::Vec3(-412.0f, 0.0f, -216.0f);
  mMotion.closeTo = qvxmath::Vec3(-512.0f, 0.0f, 4.0f);
  mMotion.closeScale = 0.5f;
  mShowPoint = qvxmath::Vec3(4.0f, 0.0f, 0.0f);
  AddCommand(L"SaveOptionsBCYes", &CSaveOptionsMenu::CmdYes);
  AddCommand(L"SaveOptionsBCNo", &CSaveOptionsMenu::CmdNo);
}

void CSaveOptionsMenu::ReadTexts() {
  qvxgame::CTextManager* texts = GetGameCore() ? GetGameCore()->GetTextManager() : nullptr;
  // With no text manager both parts are empty and the label shows just the number.
  mTextBefore = texts ? texts->GetText(L"t_text1", L"k_save_options_menu") : std::wstring();
  mTextAfter = texts ? texts->GetText(L"t_text2", L"k_save_options_menu") : std::wstring();
}

long CSaveOptionsMenu::LoadProperty(const TiXmlElement* element, int flags) {
  const long result = CInterfaceForm::LoadProperty(element, flags);
  mCountdownLabel = GetChild(L"Text");
  if (qvxgame::CGUIBaseObject* second = GetChild(L"Text2")) second->SetText(L"");
  ReadTexts();
  return result;
}

std::wstring CSaveOptionsMenu::CountdownText(const std::wstring& before, float secondsLeft, const std::wstring& after,
                                             bool opening) {
  // Rounded to the nearest second, so 9.6 left shows 10 and the last moments, such as 0.4, show 0.
  const int seconds = int(RoundToNearest(secondsLeft));
  // With the texts A and B and 9.6 seconds left, the opening form is "A 10 B"; afterwards a line
  // break follows A.
  return before + (opening ? L" " : L"\n ") + std::to_wstring(seconds) + L" " + after;
}

void CSaveOptionsMenu::Show() {
  CInterfaceForm::Show();
  mSecondsLeft = kCountdownSeconds;
  if (mCountdownLabel) mCountdownLabel->SetText(CountdownText(mTextBefore, mSecondsLeft, mTextAfter, true));
}

long CSaveOptionsMenu::Update(float dt, qvxgame::CMouseCursor* cursor) {
  // No time is counted during the animation, so the player gets the full countdown with the window
  // open.
  if (mAnimState != 0) {
    UpdateAnimation(dt);
    return 0;
  }
  mSecondsLeft -= dt;
  if (mSecondsLeft <= 0.0f) CmdNo(nullptr, -1);
  if (mCountdownLabel) mCountdownLabel->SetText(CountdownText(mTextBefore, mSecondsLeft, mTextAfter, false));
  const long result = qvxgame::CGUIForm::Update(dt, cursor);
  if (IsKeyDown(VK_FORM_ESCAPE)) CmdNo(nullptr, -1);
  return result;
}

void CSaveOptionsMenu::ReLoadTexts() {
  qvxgame::CGUIForm::ReLoadTexts();
  ReadTexts();
  // An update of zero time rebuilds the label from the new texts without shortening the countdown.
  // During an animation the label waits for the first update after it.
  Update(0.0f, nullptr);
}

void CSaveOptionsMenu::CmdYes(qvxgame::CGUIBaseObject*, int) {
  if (mSaveOptionsMenu) mSaveOptionsMenu->Close();
  // Must come first, as the lines below read the accepted values from mRenderParams.
  mRenderParams = mNewRenderParams;
  // A windowed choice leaves the profile's stored width and height as they were.
  if (mRenderParams.fullScreen) {
    mCurrentUser.Width = mRenderParams.width;
    mCurrentUser.Height = mRenderParams.height;
  }
  mCurrentUser.FullScreen = mRenderParams.fullScreen;
  mCurrentUser.Wide = mRenderParams.wide;
  if (mUserManager) mUserManager->Save(mCurrentUser);
  WriteVideoSettings();
  mPendingGameState = mReturnGameState;
}

void CSaveOptionsMenu::CmdNo(qvxgame::CGUIBaseObject*, int) {
  if (mSaveOptionsMenu) mSaveOptionsMenu->Close();
  // Neither mRenderParams nor the profile is touched here, so the earlier settings are still there
  // for the next state.
  mPendingGameState = GS_VIDEO_REVERT;
}
