/*
 * Turns the cursor position and mouse button 0 into a button state: 0 idle, 1 hovered, 2 down.
 * Update keeps the previous state beside the new one, so IsPressed and IsReleased report edges
 * that last for one update. The hover claim is shared by all buttons: the first one updated under
 * the cursor takes it, so update order decides which of two overlapping buttons lights up.
 */
#include "Interface/Button.h"

#include <algorithm>

#include "qvxcore/InputSystem.h"
#include "qvxgame/GameCore.h"
#include "qvxgame/MouseCursor.h"
#include "qvxgame/StaticObject3D.h"
#include "qvxgame/TriangleObject3D.h"

qvxgame::CGameCore* CButton::sGameCore = nullptr;
int CButton::sHoverClaimed = 0;

CButton::CButton() { ResetState(); }

CButton::~CButton() = default;

void CButton::ResetState() {
  mState = 0;
  mPrevState = 0;
  mHovered = 0;
  mHighlight = 0.0f;
}

void CButton::SetGameCore(qvxgame::CGameCore* core) { sGameCore = core; }

qvxgame::CGameCore* CButton::GetGameCore() { return sGameCore; }

// Nothing else here clears the claim, so this has to run before each round of Update calls;
// otherwise no button could hover again.
void CButton::ResetHoverClaim() { sHoverClaimed = 0; }

void CButton::Update(float dt, qvxgame::CMouseCursor* cursor) {
  mPrevState = mState;
  mHovered = 0;
  if (cursor) {
    float height = 0.0f;
    if (!mPickArea || !mPickArea->PickOrthoPointY(cursor->GetPosition3D(1), height)) {
      // Off the area: a held press is dropped without a click.
      mState = 0;
      mPrevState = 0;
    } else {
      if (!sHoverClaimed) {
        sHoverClaimed = 1;
        mHovered = 1;
        mState = 1;
        if (mClickCursor) cursor->SetCursor(L"cur_click", 0);
      }
      qvxcore::CInputSystem* input = sGameCore ? sGameCore->GetInput() : nullptr;
      if (input) {
        if (input->IsButton(0, qvxcore::INPUT_PRESSED) || input->IsButton(0, qvxcore::INPUT_HELD))
          mState = 2;
        else if (input->IsButton(0, qvxcore::INPUT_RELEASED))
          mState = 0;
      }
    }
  }
  // The fade scales with dt: full highlight takes 1/12 s and fading out 1/8 s. The clamp keeps the
  // overlay strength used by Render within 0 to 1.
  mHighlight += mHovered ? dt * 12.0f : -dt * 8.0f;
  mHighlight = std::clamp(mHighlight, 0.0f, 1.0f);
}

void CButton::Render() {
  switch (mState) {
    case 1:
      if (mHover) {
        mHover->Render();
      } else if (mNormal) {
        mNormal->Render();
        mNormal->RenderAsOverlay(mHighlight);
      }
      break;
    case 2:
      if (mPressed)
        mPressed->Render();
      else if (mNormal)
        mNormal->Render();
      break;
    default:
      if (mNormal) mNormal->Render();
      break;
  }
}

bool CButton::IsPressed() const { return mState == 2 && (mPrevState == 0 || mPrevState == 1); }

bool CButton::IsReleased() const { return (mState == 0 || mState == 1) && mPrevState == 2; }
