/*
 * Presents an item, its mesh, text and count, in a window that the player dismisses. SetPredmet
 * starts the opening, UpdateAnimation carries it to STATE_SHOWN, and only there does Update take
 * input; a click then leads through STATE_CLOSING to STATE_CLOSED. The form and the mesh are drawn
 * separately, so both get the same scale and shift at each step to move as one. The mesh's place
 * comes from a model file, which LoadProperty has to read before SetPredmet is called.
 */
#include "Interface/PredmetMenu.h"

#include <cmath>
#include <numbers>

#include "Globals.h"
#include "Logic/Logic.h"
#include "qvxcore/GltfReader.h"
#include "qvxcore/InputSystem.h"
#include "qvxcore/Log.h"
#include "qvxcore/Random.h"
#include "qvxcore/RenderSystem.h"
#include "qvxfile/FileSystem.h"
#include "qvxgame/GameCore.h"
#include "qvxgame/GameSoundSystem.h"

namespace {

constexpr float kHalfPi = std::numbers::pi_v<float> / 2.0f;
// The opening and the closing run at 7 radians of phase a second.
constexpr float kPhaseSpeed = 7.0f;
// The cast through int keeps the value negative where long is 64 bits wide.
constexpr long kFail = static_cast<long>(static_cast<int>(0x80004005u));

// Set by a left press while the window is shown; the press that opened the
// window must not close it on its release.
int sPressed = 0;

// The translation of a named sub-object of a click-mesh file.
bool GetPlaceTransform(const std::wstring& file, const std::wstring& name, qvxmath::Vec3& out) {
  auto scene = qvxcore::LoadGltfFile(file, qvxfile::FT_MODEL);
  if (!scene) return false;
  const int node = scene->FindNode(name);
  if (node < 0) return false;
  // The global matrix already includes the parents' transforms; its elements 12 to 14 are the
  // translation.
  const qvxcore::SMatrix& m = scene->nodes[static_cast<size_t>(node)].global;
  out = qvxmath::Vec3(m[12], m[13], m[14]);
  return true;
}

void Play(qvxgame::CGameCore* core, const std::wstring& name) {
  if (qvxgame::CGameSoundSystem* sound = SoundOf(core)) sound->PlaySound(name, 0.0f, 1);
}

}  // namespace

CPredmetMenu::CPredmetMenu(qvxgame::CGameCore* core, qvxgame::CGUIBaseObject* parent)
    : qvxgame::CGUIForm(core, parent) {
  qvxmath::Mat4Identity(mMatrix);
}

CPredmetMenu::~CPredmetMenu() = default;

int CPredmetMenu::GetPressFlag() { return sPressed; }

long CPredmetMenu::LoadProperty(const TiXmlElement* element, int flags) {
  const long result = qvxgame::CGUIForm::LoadProperty(element, flags);
  mText = GetChild(L"Text");
  mOk = GetChild(L"BOk");
  mCount = GetChild(L"L_Item");
  mState = STATE_SHOWN;
  mName.clear();
  if (!GetPlaceTransform(L"Objects_found_window.qvxt", L"Object_place_T", mPlace)) {
    qvxcore::InitError(L"Load transform for panel object");
    qvxcore::ErrorAddFileAndLine(__FILE__, __LINE__);
    qvxcore::AddDebugError();
    return kFail;
  }
  return result;
}

void CPredmetMenu::Release(int flags) {
  mSpareMesh.Release();
  // These were obtained from GetChild and are not owned here, so they are only cleared.
  mText = mOk = mCount = nullptr;
  qvxgame::CGUIForm::Release(flags);
}

int CPredmetMenu::GetVisible() const { return mState != STATE_CLOSED; }

// The 100 is the shift the mesh has when fully open, where s = 1 in UpdateAnimation gives z = 100
// + mPlace.z.
qvxmath::Vec3 CPredmetMenu::GetItemPosition() const { return qvxmath::Vec3(mPlace.x, mPlace.y, mPlace.z + 100.0f); }

// Returns false for an unknown name. By then mReplace is stored and the count is blanked, but the
// previous mesh, text and state remain.
bool CPredmetMenu::SetPredmet(const std::wstring& name, int replace) {
  mReplace = replace;
  if (mCount) {
    mCount->SetText(L"");
    mCount->SetVisible(0);
  }
  const SPredmetInfo* info = nullptr;
  if (mLogic) {
    auto it = mLogic->PushPredmets.find(name);
    if (it != mLogic->PushPredmets.end()) info = &it->second;
  }
  if (!info) {
    KEST_LOG_ERROR(L"SetPredmet. No find logic push predmet.");
    return false;
  }
  // The count is drawn even though the label stays hidden.
  if (info->Count > 1 && mCount) mCount->SetText(std::to_wstring(info->Count));
  mMesh.Release();
  mMesh = info->Mesh;
  mMesh.SetAllSmooth(0);
  mName = name;
  if (mText) mText->SetText(info->TextPanel);

  qvxmath::Mat4Identity(mMatrix);
  mMatrix(3, 0) = mPlace.x;
  mMatrix(3, 1) = mPlace.y;
  mMatrix(3, 2) = mPlace.z;
  ClearState();
  SetScale(qvxmath::Vec3(0.5f, 1.0f, 0.5f));
  mState = STATE_OPENING;
  mMesh.SetAlphaAll(0.0f);
  SetAlpha(0.0f);
  // The same pose as UpdateAnimation gives at phase 0: with s = 0.5, z is 0.5 * 100 + 0.5 *
  // mPlace.z, hence the 50 below. Changing one place means changing the other.
  mMatrix(0, 0) = 0.5f;
  mMatrix(2, 2) = 0.5f;
  mMatrix(3, 0) = 0.5f * mPlace.x;
  mMatrix(3, 1) = mPlace.y;
  mMatrix(3, 2) = 0.5f * mPlace.z + 50.0f;
  mPhase = 0.0f;
  Play(GetGameCore(), L"I_Otkrytie_okna");
  sPressed = 0;
  return true;
}

void CPredmetMenu::UpdateAnimation(float dt) {
  float s = 1.0f;
  if (mState == STATE_OPENING) {
    // The quarter sine ends at 1.571, so at 7 a second the opening takes about 0.22 seconds. It
    // starts fast and slows towards the end.
    mPhase += kPhaseSpeed * dt;
    float e = 0.0f;
    if (mPhase < kHalfPi) {
      e = std::sin(mPhase);
    } else {
      mPhase = kHalfPi;
      mState = STATE_SHOWN;
      mMesh.SetAllSmooth(1);
      // One of five sounds from the program's generator, 0 giving the first.
      const int pick = qvxcore::Rand() % 5;
      Play(GetGameCore(), L"I_Poluchenie_obekta_" + std::to_wstring(pick + 1));
      e = 1.0f;
    }
    // Maps e from 0..1 to a scale of 0.5..1, so the window opens from half size.
    s = 0.5f + e / 2.0f;
    mMesh.SetAlphaAll(e);
    SetAlpha(e);
  } else if (mState == STATE_CLOSING) {
    mPhase += kPhaseSpeed * dt;
    float e = 0.0f;
    if (mPhase < kHalfPi) {
      e = std::sin(mPhase);
    } else {
      mState = STATE_CLOSED;
      mPhase = kHalfPi;
      e = 1.0f;
    }
    // The scale runs back from 1 to 0.5, while the squared e holds the alpha up at first: e = 0.5
    // gives a scale of 0.75 and an alpha of 0.75.
    s = 1.0f - e / 2.0f;
    SetAlpha(1.0f - e * e);
  } else {
    return;
  }
  mMatrix(0, 0) = s;
  mMatrix(2, 2) = s;
  // The form is scaled by s and shifted by s * 100 along z. The mesh stands mPlace away from the
  // form's origin, so that distance is scaled too and the same shift added. The y axis is not
  // scaled.
  mMatrix(3, 0) = s * mPlace.x;
  mMatrix(3, 1) = mPlace.y;
  mMatrix(3, 2) = s * 100.0f + s * mPlace.z;
  SetScale(qvxmath::Vec3(s, 1.0f, s));
  SetPositionZ3D(s * 100.0f);
}

// Returns -1 on the frame that starts the closing, -2 on each call once closed, and 0 otherwise.
long CPredmetMenu::Update(float dt, qvxgame::CMouseCursor* cursor) {
  if (mState != STATE_SHOWN) {
    UpdateAnimation(dt);
    return mState == STATE_CLOSED ? -2 : 0;
  }
  qvxgame::CGUIForm::Update(dt, cursor);
  bool close = mOk && (mOk->GetEvent() & qvxgame::GUI_EVENT_CLICK);
  if (!close) {
    qvxcore::CInputSystem* input = GetGameCore() ? GetGameCore()->GetInput() : nullptr;
    // The press is noted before the release is tested, so a press and release within one frame
    // still close the window. The click may fall anywhere, not just on the button.
    if (input && input->IsButton(0, qvxcore::INPUT_PRESSED)) sPressed = 1;
    if (input && input->IsButton(0, qvxcore::INPUT_RELEASED) && sPressed) close = true;
  }
  if (!close) return 0;
  mPhase = 0.0f;
  SetScale(qvxmath::Vec3(1.0f, 1.0f, 1.0f));
  mState = STATE_CLOSING;
  SetAlpha(1.0f);
  mMesh.SetAllSmooth(0);
  Play(GetGameCore(), L"I_Zakrytie_okna");
  return -1;
}

long CPredmetMenu::Render() {
  const long result = qvxgame::CGUIForm::Render();
  // The mesh disappears as soon as the closing starts, which is why the closing branch of
  // UpdateAnimation leaves its alpha alone.
  if (mState != STATE_CLOSING && !mMesh.IsEmpty()) {
    qvxcore::CRenderSystem* render = GetGameCore() ? GetGameCore()->GetRender() : nullptr;
    if (render) {
      render->SetTransform(256, mMatrix);
      render->RenderMesh(&mMesh, 0, 1);
    }
  }
  // Drawn after the mesh. For a single item the text is empty, as SetPredmet fills it only for
  // counts above 1.
  if (mCount) mCount->RenderAlways();
  return result;
}
