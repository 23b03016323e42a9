/*
 * Fades an overlay form in and out and publishes its link in the caller's slot. BeginOpen starts
 * the fade, and UpdateFade moves mFade between 0 and 1 by dt, returning 1 when it reaches an end;
 * a finished fade-out also unloads the form.
 */
#include "Interface/OverlayForm.h"

#include <algorithm>

#include "Globals.h"
#include "Interface/GamePanel.h"
#include "Interface/OverlayFiles.h"
#include "qvxcore/InputSystem.h"
#include "qvxgame/GameCore.h"
#include "qvxgame/MouseCursor.h"
#include "qvxgame/StaticObject3D.h"
#include "qvxgame/TriangleObject3D.h"

COverlayForm::COverlayForm(qvxgame::CGameCore* core, qvxgame::CGUIBaseObject* parent, IEpisodeOverlay*& slot)
    : qvxgame::CGUIForm(core, parent), mSlot(slot), mLink(std::make_unique<COverlayLink<COverlayForm>>(*this)) {
  mSlot = mLink.get();
}

COverlayForm::~COverlayForm() {
  // Another overlay may have taken the slot since, so it is cleared only while it still holds this
  // form's link.
  if (mSlot == mLink.get()) mSlot = nullptr;
}

bool COverlayForm::IsMouse(int button, int query) const {
  qvxgame::CGameCore* core = GetGameCore();
  qvxcore::CInputSystem* input = core ? core->GetInput() : mInputSys;
  return input && input->IsButton(button, query);
}

int COverlayForm::UnLoad(int flags) {
  if (mBackArrow) mBackArrow->UnLoad(flags);
  return qvxgame::CGUIForm::UnLoad(flags);
}

void COverlayForm::Release(int flags) {
  mBackArea.reset();
  mBackArrow.reset();
  qvxgame::CGUIForm::Release(flags);
}

void COverlayForm::BeginOpen(CBaseEpisod* episode) {
  mFade = 0.0f;
  mEpisode = episode;
  mFadeState = FADE_OPENING;
}

int COverlayForm::UpdateFade(float dt) {
  if (mFadeState == FADE_OPENING) {
    mFade += dt;
    if (mFade > 1.0f) {
      mFade = 1.0f;
      mFadeState = FADE_OPEN;
      ApplyFade();
      return 1;
    }
    ApplyFade();
  } else if (mFadeState < 0) {
    mFade -= dt;
    if (mFade < 0.0f) {
      mFade = 0.0f;
      ApplyFade();
      UnLoad(2);
      return 1;
    }
    ApplyFade();
  }
  return 0;
}

// Pieces use only the half of the fade that borders on zero or one: opening at 0.25 gives 0.5 and
// is full from 0.5 on, while closing at 0.75 gives 0.5 and reaches zero at 0.5.
float COverlayForm::PieceAlpha() const {
  float a = mFade;
  if (mFadeState == FADE_OPENING)
    a = mFade * 2.0f;
  else if (mFadeState < 0)
    a = (mFade - 0.5f) * 2.0f;
  return std::clamp(a, 0.0f, 1.0f);
}

bool COverlayForm::BeginRequestedClose() {
  if (mFadeState != FADE_CLOSE_REQUESTED) return false;
  mFadeState = FADE_CLOSING;
  mFade = 1.0f;
  return true;
}

bool COverlayForm::ClickedBackArea(qvxgame::CMouseCursor* cursor) {
  float height = 0.0f;
  if (!mBackArea || !mBackArea->PickOrthoPointY(cursor->GetPosition3D(1), height) ||
      mGamePanel->IsMouseOverPanel(cursor, 0))
    return false;
  mGamePanel->SetCursorByName(L"portal", mBackArrow.get(), mBackArea.get());
  if (!IsMouse(0, 1)) return false;
  mGamePanel->SetCursorByName(L"");
  Close();
  // The fade-out counts down from 1, even if the opening had not got that far.
  mFade = 1.0f;
  return true;
}
