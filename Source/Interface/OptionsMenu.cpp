/*
 * Runs the options form: volume sliders, cursor choice, full-screen and wide boxes and the
 * display-mode picker. Show fills the controls from the global settings, Update applies volume and
 * cursor changes immediately once the opening animation is over, and CmdApply or Cancel then keeps
 * them or puts them back. Video changes are not carried out here: CmdApply fills mNewRenderParams
 * and sets mPendingGameState to a request state. The picked mode and the box choices live in
 * globals, so Show must run before the commands can rely on them.
 */
#include "Interface/OptionsMenu.h"

#include <cwchar>

#include "AppSetting.h"
#include "DisplayModes.h"
#include "GameStates.h"
#include "Globals.h"
#include "Interface/BadWindowModeMenu.h"
#include "Logic/UserInfo.h"
#include "Logic/UserManager.h"
#include "qvxgame/GUICheckBox.h"
#include "qvxgame/GUISlider.h"
#include "qvxgame/GameSoundSystem.h"
#include "qvxvideo/VideoPlayer.h"

COptionsMenu* mOptionsMenu = nullptr;
// Runs parallel to mDisplayModes->modes, so one mResolutionIndex has to be valid for both lists.
std::vector<std::wstring> mResolutionNames;
int mResolutionIndex = 0;
// This and mWideChoice remember what the user picked while UpdateControls forces a box to another
// value.
int mFullScreenChoice = 0;
int mWideChoice = 0;
int mCursorAtOpen = 0;

namespace {

void SendVolume(int group, float value) {
  if (mSoundSys) mSoundSys->SetVolume(group, value);
  if (mVideoPlayer) mVideoPlayer->SetVolume(group, value);
}

// Disabled controls are drawn half transparent; Update calls this before animating, so the look
// follows the enable flag during the slide too.
void SetEnableAndAlpha(qvxgame::CGUIBaseObject* child) {
  if (child) child->SetAlpha(child->GetEnable() ? 1.0f : 0.5f);
}

}  // namespace

COptionsMenu::COptionsMenu(qvxgame::CGameCore* core, qvxgame::CGUIBaseObject* parent) : CInterfaceForm(core, parent) {
  // Both motions are prepared once; Show copies the fitting one into mMotion, which
  // UpdateAnimation then plays for opening and closing alike.
  mMenuMotion.slides = true;
  mMenuMotion.openFrom = qvxmath::Vec3(124.0f, 0.0f, -36.0f);
  mMenuMotion.closeTo = qvxmath::Vec3(-362.0f, 0.0f, -64.0f);
  mMenuMotion.closeScale = 0.2f;
  mGameMotion.slides = true;
  mGameMotion.openFrom = qvxmath::Vec3(4.0f, 0.0f, 584.0f);
  mGameMotion.closeTo = qvxmath::Vec3(-512.0f, 0.0f, 4.0f);
  mGameMotion.closeScale = 0.5f;
  mMotion = mMenuMotion;
  AddCommand(L"OptionsBCApply", &COptionsMenu::CmdApply);
  AddCommand(L"OptionsBCCancel", &COptionsMenu::CmdCancel);
  AddCommand(L"OptionsBCCredits", &COptionsMenu::CmdCredits);
  AddCommand(L"OptionsBCLeft", &COptionsMenu::CmdLeft);
  AddCommand(L"OptionsBCRight", &COptionsMenu::CmdRight);
  AddCommand(L"OptionsCheckFullClickDisable", &COptionsMenu::CmdFullDisabled);
}

// 1024 and 768 give "1024 X 768". Two 32-bit numbers with their signs and the separator need at
// most 25 characters, so 64 is ample.
std::wstring COptionsMenu::FormatResolution(int width, int height) {
  wchar_t text[64];
  std::swprintf(text, 64, L"%i X %i", width, height);
  return text;
}

long COptionsMenu::LoadProperty(const TiXmlElement* element, int flags) {
  const long result = CInterfaceForm::LoadProperty(element, flags);
  mMusikSlider = GetChildAs<qvxgame::CGUISlider>(L"SlayderMusik");
  mSoundSlider = GetChildAs<qvxgame::CGUISlider>(L"SlayderSound");
  mEffectSlider = GetChildAs<qvxgame::CGUISlider>(L"SlayderSreda");
  mResolutionLabel = GetChild(L"LSet");
  mFullCheck = GetChildAs<qvxgame::CGUICheckBox>(L"CheckFull");
  mCursorCheck = GetChildAs<qvxgame::CGUICheckBox>(L"CheckCursor");
  mWideCheck = GetChildAs<qvxgame::CGUICheckBox>(L"CheckWide");
  mLeft = GetChild(L"BLeft");
  mRight = GetChild(L"BRight");
  // The shift is relative to the position each button has after the base load, so it must be
  // applied once per load.
  for (const wchar_t* name : {L"BApply", L"BCancel"})
    if (qvxgame::CGUIBaseObject* b = GetChild(name)) b->SetPositionX3D(b->GetPosition3D().x + 91.0f);
  // Emptied first, because a second load would otherwise append the modes again and break the
  // match with mDisplayModes.
  mResolutionNames.clear();
  if (mDisplayModes)
    for (const qvxcore::SDisplayModeEntry& m : mDisplayModes->modes)
      mResolutionNames.push_back(FormatResolution(m.width, m.height));
  return result;
}

void COptionsMenu::ShowResolution() {
  if (mResolutionLabel && mResolutionIndex >= 0 && mResolutionIndex < int(mResolutionNames.size()))
    mResolutionLabel->SetText(mResolutionNames[mResolutionIndex]);
}

void COptionsMenu::Show() { Show(mReturnGameState == GS_ESC_MENU); }

void COptionsMenu::Show(bool inGame) {
  ClearState();
  mMotion = inGame ? mGameMotion : mMenuMotion;
  SetPosition3D(inGame ? qvxmath::Vec3(4.0f, 0.0f, 584.0f) : qvxmath::Vec3(104.0f, 0.0f, -66.0f));
  mAnimState = inGame ? 2 : 1;
  mAnimPhase = 0.0f;
  if (mMusikSlider) mMusikSlider->SetValue(mMusikVolume);
  if (mSoundSlider) mSoundSlider->SetValue(mSoundVolume);
  if (mEffectSlider) mEffectSlider->SetValue(mEffectVolume);

  const int count = int(mResolutionNames.size());
  // The user's stored size may not be among the modes. The desktop size then replaces it in
  // mCurrentUser, and index 0 is the last resort; with an empty list, ShowResolution's range check
  // leaves the label alone.
  mResolutionIndex = FindModeIndex(mCurrentUser.Width, mCurrentUser.Height);
  if (mResolutionIndex < 0 || mResolutionIndex >= count) {
    mCurrentUser.Width = mDesktopMode.width;
    mCurrentUser.Height = mDesktopMode.height;
    mResolutionIndex = FindModeIndex(mCurrentUser.Width, mCurrentUser.Height);
    if (mResolutionIndex < 0 || mResolutionIndex >= count) mResolutionIndex = 0;
  }
  ShowResolution();
  if (mFullCheck) mFullCheck->SetCheck(mRenderParams.fullScreen);
  if (mCursorCheck) mCursorCheck->SetCheck(mCurrentUser.SystemCursor);
  if (mWideCheck) mWideCheck->SetCheck(mRenderParams.wide);
  mNewRenderParams = mRenderParams;
  mFullScreenChoice = mRenderParams.fullScreen ? 1 : 0;
  // Update writes the cursor box straight into mCurrentUser, so Cancel needs this copy to undo it.
  mCursorAtOpen = mCurrentUser.SystemCursor;
  mWideChoice = mRenderParams.wide ? 1 : 0;
  // These two settings last only if there is no full-screen box, since UpdateControls returns
  // early then; otherwise it decides about the arrows itself.
  if (mLeft) mLeft->SetEnable(mRenderParams.fullScreen ? 1 : 0);
  if (mRight) mRight->SetEnable(mRenderParams.fullScreen ? 1 : 0);
  UpdateControls();
  PlayFormSound(L"I_Otkrytie_okna");
}

// Derives which controls are usable from the window mode, the full-screen box and the picked mode.
// It changes boxes but not the remembered choices, so a choice comes back when its box is enabled
// again.
void COptionsMenu::UpdateControls() {
  if (!mFullCheck) return;
  // A zero width means there is no window mode to switch to, so the box is locked in the checked
  // state.
  if (mDefaultWindowMode.width != 0) {
    mFullCheck->SetEnable(1);
    mFullCheck->SetCheck(mFullScreenChoice);
  } else {
    mFullCheck->SetEnable(0);
    mFullCheck->SetCheck(1);
  }
  // The mode picker and the wide box apply to full screen only; in a window they are disabled and
  // the label is hidden.
  if (!mFullCheck->GetCheck()) {
    if (mLeft) mLeft->SetEnable(0);
    if (mRight) mRight->SetEnable(0);
    if (mResolutionLabel) mResolutionLabel->SetVisible(0);
    if (mWideCheck) {
      mWideCheck->SetCheck(0);
      mWideCheck->SetEnable(0);
    }
    return;
  }
  if (mLeft) mLeft->SetEnable(1);
  if (mRight) mRight->SetEnable(1);
  if (mResolutionLabel) mResolutionLabel->SetVisible(1);
  if (!mWideCheck) return;
  // Tries the picked mode as if full screen were on, without touching mRenderParams. The wide box
  // is offered only if the resulting 2D size exceeds the design size in at least one direction.
  qvxcore::SDevInitParams probe = RequestedParams(mRenderParams, 1, mRenderParams.wide, mResolutionIndex);
  float w = 0.0f, h = 0.0f;
  ComputeScreenSize2D(w, h, probe);
  if (w > mDesignWidth || h > mDesignHeight) {
    mWideCheck->SetEnable(1);
    mWideCheck->SetCheck(mWideChoice);
  } else {
    mWideCheck->SetCheck(0);
    mWideCheck->SetEnable(0);
  }
}

void COptionsMenu::UpdateAnimation(float dt) {
  // 2 and -2 are the in-game opening and closing; the motion tells them apart.
  int state = mAnimState > 0 ? 1 : (mAnimState < 0 ? -1 : 0);
  if (state == 0) {
    mAnimState = 0;
    return;
  }
  SFormPose pose;
  const CFormAnimation::EResult r = CFormAnimation::Step(state, mAnimPhase, dt, mMotion, pose);
  // Step works with the plain sign, so the 2 or -2 in mAnimState is kept until the step ends with
  // state 0.
  mAnimState = state == 0 ? 0 : mAnimState;
  if (r == CFormAnimation::STEP_OPENED || r == CFormAnimation::STEP_CLOSED) SetRender2D(true);
  ApplyPose(pose);
  if (r == CFormAnimation::STEP_CLOSED) OnClosed();
}

void COptionsMenu::Close() { Close(mReturnGameState == GS_ESC_MENU); }

// Only starts the closing; OnClosed runs later, when UpdateAnimation sees STEP_CLOSED. The volumes
// in force at the call are written to the ini file.
void COptionsMenu::Close(bool inGame) {
  mAnimPhase = 0.0f;
  mAnimState = inGame ? -2 : -1;
  ClearState();
  CIniFile ini;
  ini.WriteFloat(L"Game", L"SoundVolume", mSoundVolume);
  ini.WriteFloat(L"Game", L"MusikVolume", mMusikVolume);
  ini.WriteFloat(L"Game", L"EffectVolume", mEffectVolume);
  PlayFormSound(L"I_Zakrytie_okna");
}

long COptionsMenu::Update(float dt, qvxgame::CMouseCursor* cursor) {
  // While the sub-menu is visible it alone is updated, so the options form neither animates nor
  // reacts to input.
  if (mBadWindowModeMenu && mBadWindowModeMenu->GetVisible()) {
    mBadWindowModeMenu->Update(dt, cursor);
    return 0;
  }
  SetEnableAndAlpha(mFullCheck);
  SetEnableAndAlpha(mResolutionLabel);
  SetEnableAndAlpha(mLeft);
  SetEnableAndAlpha(mRight);
  SetEnableAndAlpha(mWideCheck);
  if (mAnimState != 0) {
    UpdateAnimation(dt);
    return 0;
  }
  const int fullBefore = mFullCheck ? mFullCheck->GetCheck() : 0;
  const int wideBefore = mWideCheck ? mWideCheck->GetCheck() : 0;
  const long result = qvxgame::CGUIForm::Update(dt, cursor);
  const bool fullChanged = mFullCheck && mFullCheck->GetCheck() != fullBefore;
  // Only changes to enabled boxes count as the user's choice. An arrow command may have run
  // UpdateControls inside the form update and cleared and disabled the wide box; storing that 0
  // would lose the choice.
  if (fullChanged && mFullCheck->GetEnable()) mFullScreenChoice = mFullCheck->GetCheck();
  if (mWideCheck && mWideCheck->GetCheck() != wideBefore && mWideCheck->GetEnable())
    mWideChoice = mWideCheck->GetCheck();
  if (fullChanged) UpdateControls();
  // A command run by the form update may have closed the form. Going on would copy the old slider
  // and cursor values over those that Cancel has just restored.
  if (mAnimState != 0) return result;
  if (mCursorCheck) mCurrentUser.SystemCursor = mCursorCheck->GetCheck();
  struct SSlider {
    qvxgame::CGUISlider* slider;
    float* volume;
    int group;
  } sliders[] = {
      {mSoundSlider, &mSoundVolume, 0}, {mMusikSlider, &mMusikVolume, 1}, {mEffectSlider, &mEffectVolume, 2}};
  for (const SSlider& s : sliders) {
    // Volumes are sent on only when the slider has moved, not on every update.
    if (!s.slider || s.slider->GetValue() == *s.volume) continue;
    *s.volume = s.slider->GetValue();
    SendVolume(s.group, *s.volume);
  }
  if (IsKeyDown(VK_FORM_ESCAPE)) CmdCancel(nullptr, -1);
  return result;
}

long COptionsMenu::Render() {
  const long result = qvxgame::CGUIForm::Render();
  if (mBadWindowModeMenu && mBadWindowModeMenu->GetVisible()) mBadWindowModeMenu->Render();
  return result;
}

void COptionsMenu::UnPause() { UpdateControls(); }

void COptionsMenu::ReLoadTexts() {
  qvxgame::CGUIForm::ReLoadTexts();
  // The label text comes from the mode list, so it is set again after the base class has reloaded
  // its texts.
  ShowResolution();
}

// Starts from a copy of the current parameters, so an index outside the list keeps the present
// size, and a mode without refresh rates keeps the present rate. Otherwise the last listed rate is
// taken.
qvxcore::SDevInitParams COptionsMenu::RequestedParams(const qvxcore::SDevInitParams& current, int fullScreen, int wide,
                                                      int modeIndex) {
  qvxcore::SDevInitParams p = current;
  p.fullScreen = fullScreen ? 1 : 0;
  if (mDisplayModes && modeIndex >= 0 && modeIndex < int(mDisplayModes->modes.size())) {
    const qvxcore::SDisplayModeEntry& mode = mDisplayModes->modes[modeIndex];
    p.width = mode.width;
    p.height = mode.height;
    if (!mode.refreshRates.empty()) p.refreshRate = mode.refreshRates.back();
  }
  p.wide = wide ? 1 : 0;
  return p;
}

// Picks the next game state. Going from full screen 1024x768 to 1280x720 gives GS_VIDEO_REQUEST.
// In a window the same size difference is ignored, because RequestedParams fills in the picked
// mode's size even there. If only wide differs, the result is GS_VIDEO_REQUEST_WIDE.
int COptionsMenu::RequestedState(const qvxcore::SDevInitParams& current, const qvxcore::SDevInitParams& requested,
                                 int returnState) {
  const bool curFull = current.fullScreen != 0, newFull = requested.fullScreen != 0;
  if (curFull != newFull) return GS_VIDEO_REQUEST;
  if (curFull && (current.width != requested.width || current.height != requested.height)) return GS_VIDEO_REQUEST;
  if ((current.wide != 0) != (requested.wide != 0)) return GS_VIDEO_REQUEST_WIDE;
  return returnState;
}

void COptionsMenu::CmdApply(qvxgame::CGUIBaseObject*, int) {
  COptionsMenu* f = mOptionsMenu;
  if (!f) return;
  f->Close(mReturnGameState == GS_ESC_MENU);
  const int full = f->mFullCheck ? f->mFullCheck->GetCheck() : mRenderParams.fullScreen;
  const int wide = f->mWideCheck ? f->mWideCheck->GetCheck() : mRenderParams.wide;
  // Must be built before RequestedState compares it with mRenderParams, which stays unchanged
  // here.
  mNewRenderParams = RequestedParams(mRenderParams, full, wide, mResolutionIndex);
  mPendingGameState = RequestedState(mRenderParams, mNewRenderParams, mReturnGameState);
  if (f->mCursorCheck) mCurrentUser.SystemCursor = f->mCursorCheck->GetCheck();
  mCurrentUser.SoundVolume = mSoundVolume;
  mCurrentUser.EffectVolume = mEffectVolume;
  mCurrentUser.MusikVolume = mMusikVolume;
  if (mUserManager) mUserManager->Save(mCurrentUser);
}

void COptionsMenu::Cancel(int state) {
  if (mOptionsMenu) mOptionsMenu->Close(mReturnGameState == GS_ESC_MENU);
  // Update has already changed the live volumes and sent them out, so the user's values are both
  // copied back and sent again. In this form only CmdApply changes the volumes in mCurrentUser,
  // which is why they can serve as the backup.
  mSoundVolume = mCurrentUser.SoundVolume;
  mEffectVolume = mCurrentUser.EffectVolume;
  mMusikVolume = mCurrentUser.MusikVolume;
  mCurrentUser.SystemCursor = mCursorAtOpen;
  mPendingGameState = state;
  SendVolume(0, mSoundVolume);
  SendVolume(2, mEffectVolume);
  SendVolume(1, mMusikVolume);
}

void COptionsMenu::CmdCancel(qvxgame::CGUIBaseObject*, int) { Cancel(mReturnGameState); }
void COptionsMenu::CmdCredits(qvxgame::CGUIBaseObject*, int) { Cancel(GS_CREDITS); }

void COptionsMenu::CmdLeft(qvxgame::CGUIBaseObject*, int) {
  if (mResolutionIndex <= 0) {
    mResolutionIndex = 0;
  } else {
    --mResolutionIndex;
    // Another mode can change whether the wide box is available.
    if (mOptionsMenu) mOptionsMenu->UpdateControls();
  }
  if (mOptionsMenu) mOptionsMenu->ShowResolution();
}

void COptionsMenu::CmdRight(qvxgame::CGUIBaseObject*, int) {
  // The index stays on the last entry (0 with an empty list).
  const int count = int(mResolutionNames.size());
  // With 3 modes and index 2, 2 + 1 is not below 3, so the index stays at 2.
  if (mResolutionIndex + 1 < count) {
    ++mResolutionIndex;
    if (mOptionsMenu) mOptionsMenu->UpdateControls();
  } else {
    mResolutionIndex = count > 0 ? count - 1 : 0;
  }
  if (mOptionsMenu) mOptionsMenu->ShowResolution();
}

void COptionsMenu::CmdFullDisabled(qvxgame::CGUIBaseObject*, int) {
  if (mBadWindowModeMenu) mBadWindowModeMenu->Show();
}
