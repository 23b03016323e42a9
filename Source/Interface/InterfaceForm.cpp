/*
 * Runs the opening and closing of a form with sound, dimmer and movement, and lets it react to
 * input only when no animation runs. Show and Close just set mAnimState to 1 or -1 and restart the
 * phase; Update then steps CFormAnimation and applies each pose. When a closing ends, OnClosed
 * carries out the actions chosen in mEndAction.
 */
#include "Interface/InterfaceForm.h"

#include "GameStates.h"
#include "Globals.h"
#include "qvxcore/InputSystem.h"
#include "qvxcore/Log.h"
#include "qvxgame/GameCore.h"
#include "qvxgame/GameSoundSystem.h"
#include "qvxgame/StaticObject3D.h"

CInterfaceForm::CInterfaceForm(qvxgame::CGameCore* core, qvxgame::CGUIBaseObject* parent)
    : qvxgame::CGUIForm(core, parent) {}

CInterfaceForm::~CInterfaceForm() = default;

void CInterfaceForm::AddCommand(const wchar_t* name, qvxgame::FScriptCommand function) {
  qvxgame::CGameCore* core = GetGameCore();
  if (!core || !core->GetScript()) return;
  core->GetScript()->AddCommand(name, function);
}

long CInterfaceForm::LoadProperty(const TiXmlElement* element, int flags) {
  const long result = qvxgame::CGUIForm::LoadProperty(element, flags);
  mAnimState = 0;
  mAnimPhase = 0.0f;
  // Looked up after the base class has loaded the children. The pointer is borrowed from the form,
  // so Release clears it before the base class releases them.
  mOkButton = mPopup ? GetChild(L"BOk") : nullptr;
  if (mShowSetsVisible) SetVisible(0);
  return result;
}

// The caller passes its own file and line, so a load error is logged with its place and not this
// one.
void CInterfaceForm::CreateDimmer(const char* source, int line) {
  mDimmer = std::make_unique<qvxgame::CStaticObject3D>(GetGameCore());
  if (!mDimmer->LoadModel(L"Q_GP.qvxm", L"Alpha_ekran", 11, 2)) {
    qvxcore::InitError(L"Load game panel Alpha_ekran");
    qvxcore::ErrorAddFileAndLine(source, line);
    qvxcore::AddDebugError();
  }
  mDimmer->SetAlpha(0.0f);
}

void CInterfaceForm::Release(int flags) {
  mDimmer.reset();
  mOkButton = nullptr;
  qvxgame::CGUIForm::Release(flags);
}

void CInterfaceForm::PlayFormSound(const wchar_t* name) const {
  if (qvxgame::CGameSoundSystem* sound = SoundOf(GetGameCore())) sound->PlaySound(name, 0.0f, 1);
}

bool CInterfaceForm::IsKeyDown(int key) const {
  qvxgame::CGameCore* core = GetGameCore();
  return core && core->GetInput() && core->GetInput()->IsVKey(key, qvxcore::INPUT_PRESSED);
}

void CInterfaceForm::Show() {
  ClearState();
  if (mMotion.slides) SetPosition3D(mShowPoint);
  mAnimPhase = 0.0f;
  mAnimState = 1;
  if (mDimmer) mDimmer->SetAlpha(0.0f);
  PlayFormSound(L"I_Otkrytie_okna");
  if (mShowSetsVisible) SetVisible(1);
  // A step of zero time applies the first pose now, so the form is not drawn in its old pose
  // before the next Update.
  if (mShowPlacesAtOnce) UpdateAnimation(0.0f);
}

void CInterfaceForm::Close() {
  ClearState();
  mAnimPhase = 0.0f;
  mAnimState = -1;
  PlayFormSound(L"I_Zakrytie_okna");
}

void CInterfaceForm::ApplyPose(const SFormPose& pose) {
  SetAlpha(pose.alpha);
  if (pose.hasScale) {
    SetScaleX(pose.scale);
    SetScaleZ(pose.scale);
  }
  if (pose.hasPosition) SetPosition3D(pose.position);
  if (mDimmer) mDimmer->SetAlpha(pose.dimmerAlpha);
}

void CInterfaceForm::UpdateAnimation(float dt) {
  SFormPose pose;
  const CFormAnimation::EResult r = CFormAnimation::Step(mAnimState, mAnimPhase, dt, mMotion, pose);
  if (r == CFormAnimation::STEP_NONE) return;
  // Comes before OnClosed, which runs last so that hiding or a change of game state follows the
  // final pose.
  if (r == CFormAnimation::STEP_OPENED || r == CFormAnimation::STEP_CLOSED) SetRender2D(true);
  ApplyPose(pose);
  if (r == CFormAnimation::STEP_CLOSED) OnClosed();
}

// The actions are separate bits and can be combined: END_HANDOFF with END_HIDE sets the next state
// and also hides the form.
void CInterfaceForm::OnClosed() {
  if (mEndAction & END_HANDOFF) mNextGameState = mPendingGameState;
  if (mEndAction & END_EXIT_MENU) mExitMenuShown = 0;
  if (mEndAction & END_HIDE) SetVisible(0);
}

long CInterfaceForm::Update(float dt, qvxgame::CMouseCursor* cursor) {
  // A popup updates only its OK button, not the other children, and not while it moves, so a
  // second click cannot restart the closing.
  if (mPopup) {
    if (mAnimState != 0) {
      UpdateAnimation(dt);
    } else if (mOkButton) {
      mOkButton->Update(dt, cursor);
      if (mOkButton->GetEvent() & qvxgame::GUI_EVENT_CLICK) Close();
    }
    return 0;
  }
  if (mAnimState != 0) {
    UpdateAnimation(dt);
    return 0;
  }
  // Keys go before or after the children. Whichever side starts an animation first, the other is
  // skipped for this update.
  if (mKeysFirst) {
    UpdateKeys();
    if (mAnimState != 0) return 0;
  }
  const long result = qvxgame::CGUIForm::Update(dt, cursor);
  if (!mKeysFirst && mAnimState == 0) UpdateKeys();
  return result;
}

long CInterfaceForm::Render() {
  if (mDimmer) mDimmer->Render();
  return qvxgame::CGUIForm::Render();
}
