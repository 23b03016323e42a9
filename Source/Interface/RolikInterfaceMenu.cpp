/*
 * Draws the interface around a picture: two bars, a skip button, a subtitle and a darkening layer.
 * Layout derives the positions from the screen size and the bar offset, and runs on load, on
 * ReInit and from SetBarHeight. A click on the button or a call to StartFadeOut sets mFading; from
 * then on Update only advances mFadeProgress, and Render turns it into alpha values. Reset ends
 * that state and makes the form ready for use again.
 */
#include "Interface/RolikInterfaceMenu.h"

#include <algorithm>

#include "Globals.h"
#include "Logic/Logic.h"
#include "qvxcore/RenderSystem.h"
#include "qvxgame/GameCore.h"
#include "qvxgame/StaticObject3D.h"

CRolikInterfaceMenu* mRolikInterfaceMenu = nullptr;

namespace {
// The picture is 512 units high; a bar keeps at least this much between
// the picture's edge and the screen's.
constexpr float kHalfPicture = 256.0f;
constexpr float kMinBar = 56.0f;
}  // namespace

CRolikInterfaceMenu::CRolikInterfaceMenu(qvxgame::CGameCore* core, qvxgame::CGUIBaseObject* parent)
    : qvxgame::CGUIForm(core, parent) {}

CRolikInterfaceMenu::~CRolikInterfaceMenu() = default;

long CRolikInterfaceMenu::Load(const std::wstring& file, int flags) {
  const long result = qvxgame::CGUIForm::Load(file, flags);
  // The layout pass places the skip button and the subtitle in interface
  // units, against the screen's edges: the form is drawn and clicked on the
  // screen, not in the scene (where the camera's view differs from the
  // interface size and the button would answer away from where it shows).
  SetRender2D(true);
  mSkip = GetChild(L"BSkip");
  mSubtitle = GetChild(L"LText");
  mDarkening = std::make_unique<qvxgame::CStaticObject3D>(GetGameCore());
  // Without the model the fade still runs its time, only with nothing drawn for it.
  if (!mDarkening->LoadModel(L"Rolik_interface.QVXM", L"Rolik_zatemnenie", 11, 0)) mDarkening.reset();
  Layout();
  return result;
}

void CRolikInterfaceMenu::Release(int flags) {
  mDarkening.reset();
  mSkip = nullptr;
  mSubtitle = nullptr;
  qvxgame::CGUIForm::Release(flags);
}

void CRolikInterfaceMenu::Layout() {
  const float w = mWidth2D, h = mHeight2D;
  qvxcore::CRenderSystem* render = GetGameCore() ? GetGameCore()->GetRender() : nullptr;
  const float kx = render ? render->GetWideKoefX() : 1.0f;
  const float ky = render ? render->GetWideKoefY() : 1.0f;
  mPrevVerticalOffset = mVerticalOffset;
  mPrevHorizontalOffset = mHorizontalOffset;
  mVerticalOffset = (std::min(960.0f, ky * h) - 768.0f) * -0.5f;
  // Half of the width beyond 1024, made negative and limited at 1280. With kx = 1, a width of 1280
  // or more gives -128 and 1024 gives 0.
  mHorizontalOffset = (std::min(1280.0f, kx * w) - 1024.0f) * -0.5f;
  // The move is relative, so only the change since the last layout is added. Going from 1024 to
  // 1280 wide adds 0 - (-128) = 128, and a repeat at the same size adds 0.
  if (mSkip) mSkip->AddPositionX3D(mPrevHorizontalOffset - mHorizontalOffset);
  // For h = 768 there are 384 - 256 = 128 units beyond the picture, so the offset may be 72 at
  // most; a larger one is cut to that.
  if (h / 2.0f - kHalfPicture - mBarOffset < kMinBar) mBarOffset = h / 2.0f - kHalfPicture - kMinBar;
  // Halfway between the screen's edge and the picture's edge moved out by the offset: h = 768 and
  // offset 0 give (384 + 256) / 2 = 320. The subtitle takes the mirrored place below.
  const float middle = (h / 2.0f + mBarOffset + kHalfPicture) / 2.0f;
  if (mSkip) mSkip->SetPositionZ3D(middle);
  if (mSubtitle) mSubtitle->SetPositionZ3D(-middle);
}

void CRolikInterfaceMenu::ReInit() {
  Layout();
  qvxgame::CGUIForm::ReInit();
}

void CRolikInterfaceMenu::Reset() {
  if (mSkip) mSkip->SetAlpha(1.0f);
  mFadeProgress = 1.0f;
  mSkipEnabled = 1;
  mFading = 0;
  if (mSubtitle) mSubtitle->SetText(L"");
}

void CRolikInterfaceMenu::SetBarHeight(float offset) {
  mBarOffset = offset;
  Layout();
}

void CRolikInterfaceMenu::SetText(const std::wstring& text) {
  if (mSubtitle) mSubtitle->SetText(text);
}

void CRolikInterfaceMenu::SetTextAlpha(float alpha) {
  if (!mSubtitle) return;
  mSubtitle->SetAlpha(alpha);
  // While a fade runs, Update returns before it reaches the children, so the label gets its own
  // update of zero time here.
  mSubtitle->Update(0.0f, nullptr);
}

void CRolikInterfaceMenu::StartFadeOut() {
  // A second call during a fade must not set the progress back to 0.
  if (mFading) return;
  mFading = 1;
  mFadeProgress = 0.0f;
}

long CRolikInterfaceMenu::Update(float dt, qvxgame::CMouseCursor* cursor) {
  if (mFading) {
    // The progress reaches 1 after mFadeTime, which must not be zero, and is deliberately not
    // capped here: Render uses the range above 1 as well.
    mFadeProgress += dt / mFadeTime;
    return 0;
  }
  mFadeProgress = std::max(mFadeProgress - 2.0f * dt, 0.0f);
  qvxgame::CGUIForm::Update(dt, cursor);
  if (mSkip && mSkipEnabled && (mSkip->GetEvent() & qvxgame::GUI_EVENT_CLICK)) {
    StartFadeOut();
    // Reported only on the frame of the click; the later frames of the fade return 0.
    return 1;
  }
  return 0;
}

long CRolikInterfaceMenu::Render() {
  // The button fades only after the darkening is complete: a progress of 1.25 gives it an alpha of
  // 0.75, and 2 or more gives 0.
  if (mSkip && mFadeProgress > 1.0f) mSkip->SetAlpha(std::max(2.0f - mFadeProgress, 0.0f));
  qvxgame::CGUIBaseObject* top = GetChild(L"Back1");
  qvxgame::CGUIBaseObject* bottom = GetChild(L"Back2");
  // The bars are shifted for this draw only and put back below, so the offset never builds up in
  // their stored positions.
  if (top) top->SetPosition3D(0.0f, 0.0f, mBarOffset);
  if (bottom) bottom->SetPosition3D(0.0f, 0.0f, -mBarOffset);
  const long result = qvxgame::CGUIForm::Render();
  if (top) top->SetPosition3D(0.0f, 0.0f, 0.0f);
  if (bottom) bottom->SetPosition3D(0.0f, 0.0f, 0.0f);
  if (mSkip) mSkip->SetAlpha(1.0f);
  if (mFading && mDarkening && mFadeProgress > 0.01f) {
    mDarkening->SetAlpha(std::min(mFadeProgress, 1.0f));
    if (!mFadingRolik) mDarkening->Render();
  }
  return result;
}
