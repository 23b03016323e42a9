/*
 * Runs the shared shell of a mini-game: an overlay that fades, a button form read from XML, and
 * calls to the hint box. Init picks a layout and LoadWindow builds overlay and form. Start then
 * puts the overlay at full alpha, and UpdateUI fades it away before the rules appear; Close brings
 * it back. State drives the fades while Closed records that the game has ended, so the two must be
 * read together.
 */
#include "MiniGame/BaseMiniGame.h"

#include "Logic/UserInfo.h"
#include "qvxcore/Log.h"
#include "qvxgame/GUIBaseObject.h"
#include "qvxgame/GUIForm.h"
#include "qvxgame/StaticObject3D.h"
#include "qvxmath/Mat4.h"

namespace {

const wchar_t* const kButtonLayouts[] = {
    L"Data\\MiniGame\\MGButtons_v_01.xml", L"Data\\MiniGame\\MGButtons_v_02.xml", L"Data\\MiniGame\\MGButtons_v_03.xml",
    L"Data\\MiniGame\\MGButtons_v_04.xml", L"Data\\MiniGame\\MGButtons_v_05.xml",
};

}  // namespace

// Registering the address of the pointer, not an object, lets LoadWindow replace the overlay
// without touching Owned.
CBaseMiniGame::CBaseMiniGame(qvxgame::CGameCore* core) : qvxgame::CBaseObject(core) { Owned.Add(&Overlay); }

CBaseMiniGame::~CBaseMiniGame() {
  Release(0);
  Owned.DeleteAll();
  Owned.Clear();
  // The button form is the frame's own as well; it goes with the frame.
  delete Menu;
  Menu = nullptr;
}

int CBaseMiniGame::Load(int flags) {
  LoadFlags = flags;
  Loaded = 1;
  return Owned.LoadAll(flags) ? 1 : 0;
}

void CBaseMiniGame::Release(int) {
  if (Menu) Menu->Release(0);
}

long CBaseMiniGame::Init(int) {
  // Indexes 0 to 4 are valid: 0 picks MGButtons_v_01.xml and 4 picks MGButtons_v_05.xml.
  if (ButtonsType < 0 || ButtonsType >= static_cast<int>(std::size(kButtonLayouts))) {
    KEST_LOG_ERROR(
        L"Undefined buttons type. Invalid variable \"ButtonsType\" value in CBaseMiniGame::Init(DWORD InitOptions)!");
    return 0;
  }
  LoadWindow(kButtonLayouts[ButtonsType]);
  return 0;
}

long CBaseMiniGame::LoadWindow(const std::wstring& file) {
  // A second load replaces what the first one made.
  delete Overlay;
  Overlay = nullptr;
  delete Menu;
  Menu = nullptr;
  // These point at children of the deleted form, so they must be cleared along with it.
  BClose = BSkip = BHint = nullptr;

  Overlay = new qvxgame::CStaticObject3D(mGameCore);
  if (!Overlay->LoadModel(L"minigame_window.QVXM", L"Alpha_ekran", ModelFlags | 8, 0)) {
    delete Overlay;
    Overlay = nullptr;
    KEST_LOG_ERROR(L"minigame fail load model %s", L"Alpha_ekran");
    return -1;
  }
  Overlay->AddPosition3D(qvxmath::Vec3(0.0f, 250.0f, 0.0f));

  if (!file.empty()) {
    Menu = new qvxgame::CGUIForm(mGameCore, nullptr);
    if (Menu->Load(file, 3) < 0) {
      KEST_LOG_WARNING(L"Load custom MiniGameMenu");
      delete Menu;
      Menu = nullptr;
    } else {
      Menu->AddPosition3D(qvxmath::Vec3(0.0f, 300.0f, 0.0f));
      qvxmath::Mat4 identity;
      Menu->SetWorldMatrix3D(qvxmath::Mat4Identity(identity));
      // The buttons are laid out in interface units and answer the pointer
      // where they are drawn, on the screen.
      Menu->SetRender2D(true);
    }
  } else {
    KEST_LOG_ERROR(L"MiniGame XML is NULL!");
  }
  if (Menu == nullptr) return 0;
  BClose = Menu->GetChild(L"BClose");
  BSkip = Menu->GetChild(L"BSkip");
  BHint = Menu->GetChild(L"BHint");
  return 0;
}

long CBaseMiniGame::Start() {
  OverlayAlpha = 1.0f;
  State = MGS_FADE_IN;
  Closed = 0;
  HintEnabled = 1;
  return 0;
}

void CBaseMiniGame::Close() {
  OnClose();
  Closed = 1;
  // Without an overlay there is nothing to fade, so the state goes straight to MGS_ACTIVE and
  // Closed alone tells that the game is over.
  State = Overlay ? MGS_FADE_OUT : MGS_ACTIVE;
}

void CBaseMiniGame::OnClose() {
  if (!HasHintBox()) return;
  // The check mark is read before the box is closed.
  if (HintBoxGetCheck()) mCurrentUser.ShowTips = 0;
  HintBoxClose(1, 0.0f);
}

void CBaseMiniGame::ReLoadTexts() {
  if (Menu) Menu->ReLoadTexts();
}

void CBaseMiniGame::ShowRulesHint() {
  if (!HasHintBox()) return;
  HintBoxSelect(RulesHintName());
  HintBoxShowRules();
}

long CBaseMiniGame::UpdateUI(float dt, qvxgame::CMouseCursor* cursor) {
  if (State == MGS_FADE_IN) {
    // Alpha falls by dt, so the fade lasts one unit of time: with dt 0.25 it goes 0.75, 0.5, 0.25,
    // 0, and the fourth call activates the game and shows the rules.
    if (OverlayAlpha > 0.0f) OverlayAlpha -= dt;
    if (OverlayAlpha <= 0.0f) {
      OverlayAlpha = 0.0f;
      State = MGS_ACTIVE;
      ShowRulesHint();
    }
  } else if (State == MGS_FADE_OUT) {
    if (OverlayAlpha < 1.0f) OverlayAlpha += dt;
    if (OverlayAlpha >= 1.0f) {
      OverlayAlpha = 1.0f;
      State = MGS_ACTIVE;
    }
  }
  if (Overlay) Overlay->SetAlpha(OverlayAlpha);
  if (Menu) Menu->Update(dt, cursor);
  const long events = HintBoxUpdate(dt, cursor);
  if ((events & 0x80) && (events & 0x20)) mCurrentUser.ShowTips = 0;
  if (BHint && HintEnabled && (BHint->GetEvent() & qvxgame::GUI_EVENT_CLICK)) ShowRulesHint();
  return 0;
}

long CBaseMiniGame::RenderUI() {
  SetDepthTest(0);
  if (Menu) Menu->Render();
  HintBoxRender();
  // Drawn last so that the overlay covers the buttons and the hint box.
  if (Overlay) Overlay->Render();
  return 0;
}
