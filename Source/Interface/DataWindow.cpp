/*
 * Shows one text with its matching picture in a window that grows out of a point on the screen and
 * later shrinks away. Show stores the start, rest and return points and starts the motion,
 * UpdateAnimation turns the phase into position, alpha and scale, and a click at rest calls Close.
 * Resources are loaded in Show and dropped again once the closing motion has ended. Scenes reach
 * Show through a link object that the window owns and publishes in a global pointer.
 */
#include "Interface/DataWindow.h"

#include <algorithm>
#include <cstdio>

#include "Globals.h"
#include "Interface/FormAnimation.h"
#include "qvxcore/InputSystem.h"
#include "qvxcore/RenderSystem.h"
#include "qvxfile/FileSystem.h"
#include "qvxgame/GUILabel.h"
#include "qvxgame/GameCore.h"
#include "qvxgame/GameSoundSystem.h"
#include "qvxgame/StaticObject3D.h"
#include "qvxgame/TextManager.h"

CDataWindow* mDataWindow = nullptr;

namespace {

// A scene's scroll pick-up reaches the window through this link.
class CDataWindowLink final : public IEpisodeDataWindow {
 public:
  explicit CDataWindowLink(CDataWindow& window) : mWindow(window) {}
  void Show(float x, float y, float z, bool fromPoint, int textNumber) override {
    mWindow.Show(x, y, z, fromPoint ? 1 : 0, textNumber);
  }

 private:
  CDataWindow& mWindow;
};

}  // namespace

CDataWindow::CDataWindow(qvxgame::CGameCore* core, qvxgame::CGUIBaseObject* parent)
    : CInterfaceForm(core, parent), mLink(std::make_unique<CDataWindowLink>(*this)) {
  mMotion.openSpeed = 5.0f;
  mMotion.closeSpeed = 4.0f;
  mEndAction = END_NONE;
  // Only a raw pointer is published here; mLink keeps the ownership, so the pointer must not
  // outlive the window.
  mEpisodeDataWindow = mLink.get();
}

CDataWindow::~CDataWindow() {
  // Another window may have taken over either global since, so each is cleared only if it still
  // points to this one.
  if (mEpisodeDataWindow == mLink.get()) mEpisodeDataWindow = nullptr;
  if (mDataWindow == this) mDataWindow = nullptr;
}

void CDataWindow::PlayWindowSound(const wchar_t* name) { PlayFormSound(name); }

bool CDataWindow::IsMouse(int button, int query) const {
  qvxgame::CGameCore* core = GetGameCore();
  qvxcore::CInputSystem* input = core ? core->GetInput() : mInputSys;
  return input && input->IsButton(button, query);
}

long CDataWindow::LoadProperty(const TiXmlElement* element, int flags) {
  const long result = CInterfaceForm::LoadProperty(element, flags);
  mTextLabel = dynamic_cast<qvxgame::CGUILabel*>(GetChild(L"Text"));
  for (int k = 1; k <= kImageCount; ++k) {
    wchar_t name[32];
    std::swprintf(name, 32, L"S_image_%.2d", k);
    mImages[static_cast<size_t>(k - 1)] = GetChild(name);
    ShowImage(k, 0);
  }
  mDimmer.reset();
  if (qvxfile::DataFileExists(L"Q_library.QVXM", qvxfile::FT_MODEL)) {
    mDimmer = std::make_unique<qvxgame::CStaticObject3D>(GetGameCore());
    if (!mDimmer->LoadModel(L"Q_library.QVXM", L"S_zatemnyalka", 11, 0)) mDimmer.reset();
  }
  // The window stays hidden after loading, and Update and Render do nothing until Show makes it
  // visible.
  SetVisible(0);
  return result;
}

qvxgame::CGUIBaseObject* CDataWindow::GetImage(int number) const {
  if (number < 1 || number > kImageCount) return nullptr;
  return mImages[static_cast<size_t>(number - 1)];
}

void CDataWindow::ShowImage(int number, int visible) {
  if (qvxgame::CGUIBaseObject* image = GetImage(number)) image->SetVisible(visible);
}

// The index picks both the text and the picture: 3 looks up "text3" and shows S_image_03. An index
// outside 1 to kImageCount shows no picture, because GetImage returns null for it. With toPanel
// set, the later close heads for a fixed panel spot instead of the starting point.
void CDataWindow::Show(float x, float y, float z, int toPanel, int textIndex) {
  ClearState();
  mAnimPhase = 0.0f;
  mAnimState = 1;
  PlayWindowSound(L"I_Svitok_open");
  SetVisible(1);
  Load(2);
  mTextIndex = textIndex;
  mFrom = qvxmath::Vec3(x, y, z);
  mTo = qvxmath::Vec3(0.0f, 0.0f, 0.0f);
  mToPanel = toPanel != 0 ? 1 : 0;
  if (mToPanel) {
    qvxgame::CGameCore* core = GetGameCore();
    qvxcore::CRenderSystem* render = core ? core->GetRender() : mRenderSys;
    const float wide = render ? render->GetWideKoefY() : 1.0f;
    // The scroll button sits lower on taller interfaces.
    const float d = (std::min(wide * mHeight2D, mDesignHeight) - 768.0f) * -0.5f;
    mBack = qvxmath::Vec3(-443.0f, 0.0f, -239.0f + d);
  } else {
    mBack = mFrom;
  }
  if (mTextLabel) {
    qvxgame::CGameCore* core = GetGameCore();
    qvxgame::CTextManager* texts = core ? core->GetTextManager() : mTextManager;
    wchar_t key[32];
    std::swprintf(key, 32, L"text%i", textIndex);
    mTextLabel->SetText(texts ? texts->GetText(key, L"k_library") : std::wstring());
  }
  for (int k = 1; k <= kImageCount; ++k) ShowImage(k, 0);
  ShowImage(textIndex, 1);
  // A zero-length step applies the starting pose now, so it does not wait for the next Update.
  UpdateAnimation(0.0f);
}

void CDataWindow::Close() {
  ClearState();
  mAnimPhase = 0.0f;
  mAnimState = -1;
  PlayWindowSound(L"I_Svitok_close");
}

void CDataWindow::UpdateAnimation(float dt) {
  // The direction is copied before Step runs, so the pose below follows the motion that was active
  // when the call began.
  const int state = mAnimState;
  SFormPose ignored;
  const CFormAnimation::EResult r = CFormAnimation::Step(mAnimState, mAnimPhase, dt, mMotion, ignored);
  if (r == CFormAnimation::STEP_NONE) return;
  // The phase is capped before easing so that a long frame cannot carry the pose past its end.
  // Halfway, at a = 0.5, alpha is 0.5 and scale is 0.5 + 0.5 * 0.2 = 0.6 in both directions.
  const float a = CFormAnimation::Ease(std::min(mAnimPhase, CFormAnimation::kPhaseEnd));
  float alpha = 1.0f, scale = 1.0f;
  qvxmath::Vec3 position;
  if (state > 0) {
    position = mTo * a + mFrom * (1.0f - a);
    alpha = a;
    scale = a + (1.0f - a) * 0.2f;
  } else {
    position = mTo * (1.0f - a) + mBack * a;
    alpha = 1.0f - a;
    scale = (1.0f - a) + a * 0.2f;
  }
  SetPosition3D(position);
  SetAlpha(alpha);
  SetScaleX(scale);
  SetScaleZ(scale);
  if (mDimmer) mDimmer->SetAlpha(alpha);
  if (r == CFormAnimation::STEP_OPENED) {
    mAnimState = 0;
    SetRender2D(true);
  } else if (r == CFormAnimation::STEP_CLOSED) {
    mAnimState = 0;
    SetRender2D(true);
    UnLoad(2);
    SetVisible(0);
    ShowImage(mTextIndex, 0);
  }
}

long CDataWindow::Update(float dt, qvxgame::CMouseCursor*) {
  if (!GetVisible()) return 0;
  UpdateAnimation(dt);
  // Clicks are ignored while a motion runs, because Close starts from the full-size pose and would
  // make a half-opened window jump.
  if (mAnimState == 0 && IsMouse(0, 4)) Close();
  return 0;
}

long CDataWindow::Render() {
  if (!GetVisible()) return 0;
  if (mDimmer) mDimmer->Render();
  return qvxgame::CGUIForm::Render();
}

int CDataWindow::UnLoad(int flags) {
  if (mDimmer) mDimmer->UnLoad(flags);
  return CInterfaceForm::UnLoad(flags);
}
