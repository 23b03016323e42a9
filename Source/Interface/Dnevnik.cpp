/*
 * Shows the journal as a two-page spread read from the current user's list of page names. Open
 * takes the spread number and count from the user record, LoadPage builds the form for that spread
 * and writes the number back, and Update runs the fade, the hint box, the buttons and the page
 * turn. A turn fades the old spread out, swaps it while it is invisible, and fades the new one in.
 * Close only records a request, which the next Update hands on before doing anything else.
 */
#include "Interface/Dnevnik.h"

#include <algorithm>
#include <cstdio>
#include <cwctype>
#include <set>

#include "AppConfig.h"
#include "Globals.h"
#include "Interface/GamePanel.h"
#include "Interface/OverlayFiles.h"
#include "Interface/OverlayHintBox.h"
#include "Logic/UserInfo.h"
#include "ParticleEngine/ParticleEffect.h"
#include "qvxcore/InputSystem.h"
#include "qvxcore/Log.h"
#include "qvxcore/VirtualKeys.h"
#include "qvxfile/FileSystem.h"
#include "qvxgame/GUILabel.h"
#include "qvxgame/GameCore.h"
#include "qvxgame/GameSoundSystem.h"
#include "qvxgame/MouseCursor.h"
#include "qvxgame/StaticObject3D.h"
#include "qvxgame/TriangleObject3D.h"

CDnevnik* mDnevnik = nullptr;

namespace {

constexpr const wchar_t* kModels = L"Q_dnevnik.QVXM";
constexpr const wchar_t* kClicks = L"Q_dnevnik.QVXT";
constexpr const wchar_t* kCandles = L"Data\\Particles\\Q_dnevnikSvechi";
constexpr float kTurnSpeed = 18.0f;

}  // namespace

CDnevnik::CDnevnik(qvxgame::CGameCore* core, qvxgame::CGUIBaseObject* parent)
    : COverlayForm(core, parent, mEpisodeJournal) {}

CDnevnik::~CDnevnik() {
  if (mDnevnik == this) mDnevnik = nullptr;
}

// Accepts Latin letters, digits and underscores, so p003 becomes Data\Interface\Note\p003.xml. An
// empty name, or one with a dot, a slash or a space, gives an empty path, which LoadPage treats as
// no page.
std::wstring CDnevnik::PagePath(const std::wstring& name) {
  if (name.empty()) return {};
  for (wchar_t c : name)
    if (!((c >= L'a' && c <= L'z') || (c >= L'A' && c <= L'Z') || (c >= L'0' && c <= L'9') || c == L'_')) return {};
  return L"Data\\Interface\\Note\\" + name + L".xml";
}

// ---- seams ------------------------------------------------------------------------

void CDnevnik::PlayJournalSound(const wchar_t* name) {
  qvxgame::CGameCore* core = GetGameCore();
  qvxgame::CGameSoundSystem* sound = SoundOf(core);
  if (sound) sound->PlaySound(name, 0.0f, 1);
}

bool CDnevnik::IsKey(int key, int query) const {
  qvxgame::CGameCore* core = GetGameCore();
  qvxcore::CInputSystem* input = core ? core->GetInput() : mInputSys;
  return input && input->IsVKey(key, query);
}

// Updates the button and consumes its click: the state is cleared at once so that the same click
// is not reported again. Since the button is updated here, it should be asked once per frame.
bool CDnevnik::Clicked(qvxgame::CGUIBaseObject* button, float dt, qvxgame::CMouseCursor* cursor) {
  if (!button) return false;
  button->Update(dt, cursor);
  if (!(button->GetEvent() & qvxgame::GUI_EVENT_CLICK)) return false;
  button->ClearState();
  return true;
}

bool CDnevnik::CheatsOn() const { return ConfigApp.GetCheatOn() != 0; }

qvxgame::CGUILabel* CDnevnik::Label(const wchar_t* name) const {
  return dynamic_cast<qvxgame::CGUILabel*>(GetChild(name));
}

// ---- loading ----------------------------------------------------------------------

long CDnevnik::LoadProperty(const TiXmlElement* element, int flags) {
  const long result = qvxgame::CGUIForm::LoadProperty(element, flags);
  mFadeState = FADE_OPEN;
  mFade = 0.0f;
  // These pointers are lookups into the loaded layout and may be null; the code that uses them
  // checks first, so a layout can leave pieces out.
  mBClose = GetChild(L"BClose");
  mBFon = GetChild(L"BFon");
  mBFon2 = GetChild(L"BFon2");
  mMebelClose = GetChild(L"S_mebelButtonClose");
  mLPageLeft = Label(L"LPageLeft");
  mLPageRight = Label(L"LPageRight");
  mBLeft = GetChild(L"BLeft");
  mBRight = GetChild(L"BRight");

  // The optional pieces are dropped before loading, so a repeated load cannot keep an old one when
  // its file is absent or its model fails.
  mBackArea.reset();
  mBackArrow.reset();
  mCandles.reset();
  if (OverlayPieceFileThere(kClicks, false)) {
    mBackArea = std::make_unique<qvxgame::CTriangleObject3D>(GetGameCore());
    if (!mBackArea->LoadModel(kClicks, L"TPO_dnevnikBack", flags | 8, 0)) mBackArea.reset();
  }
  if (OverlayPieceFileThere(kModels, false)) {
    mBackArrow = std::make_unique<qvxgame::CStaticObject3D>(GetGameCore());
    if (!mBackArrow->LoadModel(kModels, L"PO_dnevnikBack", flags, 0)) mBackArrow.reset();
  }
  if (OverlayPieceFileThere(kCandles, true)) {
    mCandles = std::make_unique<ParticleEngine::CParticleEffect>(GetGameCore());
    if (!mCandles->LoadEffect(kCandles, 1, nullptr, flags)) mCandles.reset();
  }
  return result;
}

void CDnevnik::ReInit() {
  if (mPage) mPage->ReInit();
  qvxgame::CGUIForm::ReInit();
}

int CDnevnik::UnLoad(int flags) {
  // The page form is destroyed, not just unloaded; LoadPage builds it again the next time the
  // journal opens.
  mPage.reset();
  if (mCandles) mCandles->UnLoad(flags);
  return COverlayForm::UnLoad(flags);
}

void CDnevnik::Release(int flags) {
  mPage.reset();
  mCandles.reset();
  // The cached child pointers are cleared before the base class releases the form, so none is left
  // pointing at a released child.
  mBClose = mBFon = mBFon2 = mMebelClose = mBLeft = mBRight = nullptr;
  mLPageLeft = mLPageRight = nullptr;
  COverlayForm::Release(flags);
}

// ---- opening, pages, fades --------------------------------------------------------

void CDnevnik::Open(CBaseEpisod* episode) {
  BeginOpen(episode);
  // A full mTurn with no direction means no page turn is in progress, so LoadPage gives the first
  // page full alpha before UpdateFade applies the opening fade.
  mTurn = 1.0f;
  mTurnDir = 0;
  mSpread = mCurrentUser.JournalPage;
  mSpreadCount = static_cast<int>(mCurrentUser.JournalPages.size());
  LoadPage();
  UpdateFade(0.0f);
}

void CDnevnik::Close() {
  PlayJournalSound(L"I_Zakrytie_dnevnika");
  mFadeState = FADE_CLOSE_REQUESTED;
}

void CDnevnik::LoadPage() {
  if (mBLeft) mBLeft->SetEnable(1);
  if (mBRight) mBRight->SetEnable(1);
  // Spreads count from 1, and spread 3 carries the page numbers 5 and 6. With an empty journal the
  // spread stays at 1, the labels read 1 and 2, and both arrows end up disabled.
  mSpread = std::max(mSpread, 1);
  if (mSpreadCount > 0 && mSpread > mSpreadCount) mSpread = mSpreadCount;
  wchar_t text[16];
  if (mLPageLeft) {
    std::swprintf(text, 16, L"%i", 2 * mSpread - 1);
    mLPageLeft->SetText(text);
  }
  if (mLPageRight) {
    std::swprintf(text, 16, L"%i", 2 * mSpread);
    mLPageRight->SetText(text);
  }
  if (mSpread <= 1 && mBLeft) mBLeft->SetEnable(0);
  if (mSpread >= mSpreadCount && mBRight) mBRight->SetEnable(0);
  mCurrentUser.JournalPage = mSpread;
  mPage.reset();
  // The count was taken in Open while the list itself can change afterwards, so the index is also
  // checked against the current size.
  if (mSpreadCount <= 0 || mSpread > static_cast<int>(mCurrentUser.JournalPages.size())) return;

  const std::wstring& name = mCurrentUser.JournalPages[static_cast<size_t>(mSpread - 1)];
  const std::wstring path = PagePath(name);
  if (path.empty()) {
    // The name comes from the profile: only plain names become file names.
    KEST_LOG_WARNING(L"Journal page name %s is not a plain name; the spread stays empty", name.c_str());
    return;
  }
  auto page = std::make_unique<qvxgame::CGUIForm>(GetGameCore(), nullptr);
  if (page->Load(path, 3) < 0) return;
  mPage = std::move(page);
  // During a turn this runs with mTurn just below zero, so the new page starts invisible instead
  // of flashing at full alpha for a frame.
  mPage->SetAlpha(std::clamp(mTurn, 0.0f, 1.0f));
}

// The candles burn while no fade ends.
int CDnevnik::UpdateFade(float dt) {
  const int ended = COverlayForm::UpdateFade(dt);
  if (!ended && mCandles) mCandles->Update(dt, nullptr);
  return ended;
}

void CDnevnik::ApplyFade() {
  const float a = PieceAlpha();
  for (qvxgame::CGUIBaseObject* child :
       {mBClose, mBFon, mBFon2, mMebelClose, static_cast<qvxgame::CGUIBaseObject*>(mLPageLeft),
        static_cast<qvxgame::CGUIBaseObject*>(mLPageRight), mBRight, mBLeft})
    if (child) child->SetAlpha(a);
  if (mPage) mPage->SetAlpha(a);
  if (mCandles) mCandles->SetAlpha(a);
}

// Only the page and its two numbers fade during a turn; the background, buttons and candles keep
// the alpha that ApplyFade gave them.
void CDnevnik::SetTurnAlpha(float alpha) {
  const float a = std::clamp(alpha, 0.0f, 1.0f);
  if (mLPageLeft) mLPageLeft->SetAlpha(a);
  if (mLPageRight) mLPageRight->SetAlpha(a);
  if (mPage) mPage->SetAlpha(a);
}

// ---- per frame --------------------------------------------------------------------

long CDnevnik::Update(float dt, qvxgame::CMouseCursor* cursor) {
  if (BeginRequestedClose()) return 1;
  if (mFadeState != FADE_OPEN) return 0;
  UpdateFade(dt);

  bool blocked = false;
  if (IOverlayHintBox* box = OverlayHintBox()) {
    const long r = box->Update(dt, cursor);
    if ((r & 0x80) && box->GetCheck()) mCurrentUser.ShowTips = 0;
    // Read after the box has been updated, so a box closed in this frame no longer blocks. It
    // holds back the close and page buttons, but not the back area.
    blocked = box->IsOpen();
  }

  if (CheatsOn() && IsKey(qvxcore::VK_F1, 2) && IsKey(qvxcore::VK_END, 1)) {
    mCurrentUser.JournalPages.clear();
    for (int i = 1; i <= 16; ++i) {
      wchar_t name[16];
      std::swprintf(name, 16, L"p%.3d", i);
      mCurrentUser.JournalPages.emplace_back(name);
    }
  }

  if (cursor && mGamePanel) {
    mGamePanel->SetCursorByName(L"");
    if (ClickedBackArea(cursor)) return 1;
  }

  if (!blocked && Clicked(mBClose, dt, cursor)) {
    Close();
    mFade = 1.0f;
    return 1;
  }

  if (mTurnDir == 0 && !blocked) {
    if (Clicked(mBLeft, dt, cursor)) {
      mTurn = 1.0f;
      mTurnDir = -1;
    } else if (Clicked(mBRight, dt, cursor)) {
      mTurn = 1.0f;
      mTurnDir = 1;
    }
  }
  // At 18 per second a fade takes about 56 ms each way. With dt = 0.02 mTurn goes 0.64, 0.28,
  // -0.08, and the third step changes the spread. The direction is then zero, so later frames take
  // the other branch and fade back in.
  if (mTurnDir != 0) {
    mTurn -= kTurnSpeed * dt;
    if (mTurn < 0.0f) {
      mSpread += mTurnDir;
      LoadPage();
      mTurn = 0.0f;
      mTurnDir = 0;
    }
    SetTurnAlpha(mTurn);
  } else if (mTurn < 1.0f) {
    mTurn = std::min(mTurn + kTurnSpeed * dt, 1.0f);
    SetTurnAlpha(mTurn);
  }
  return 0;
}

// ---- drawing ----------------------------------------------------------------------

long CDnevnik::Render() {
  if (mFade < 0.01f) return 0;
  // Drawing order is back to front: backgrounds, buttons and numbers, then the page, the candles,
  // and the hint box on top of everything.
  for (qvxgame::CGUIBaseObject* child :
       {mBFon, mBFon2, mBClose, mMebelClose, mBLeft, mBRight, static_cast<qvxgame::CGUIBaseObject*>(mLPageLeft),
        static_cast<qvxgame::CGUIBaseObject*>(mLPageRight)})
    if (child) child->Render();
  if (mPage) mPage->Render();
  if (mCandles) mCandles->Render();
  if (IOverlayHintBox* box = OverlayHintBox()) box->Render();
  return 0;
}
