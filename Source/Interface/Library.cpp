/*
 * Draws an overlay page of scrolls, showing those the current user has found and opening the data
 * window for a clicked one. LoadProperty builds the pieces by name, and Open and Close work
 * through the fade state kept by COverlayForm. Slot i stands for entry i of
 * mCurrentUser.LibraryScrolls. Update stores the slot under the cursor in mHovered, or -1 for
 * none, and Render draws the highlight from it.
 */
#include "Interface/Library.h"

#include <algorithm>
#include <cstdio>
#include <set>
#include <string>

#include "Globals.h"
#include "Interface/DataWindow.h"
#include "Interface/GamePanel.h"
#include "Interface/OverlayFiles.h"
#include "Logic/UserInfo.h"
#include "qvxcore/InputSystem.h"
#include "qvxcore/Log.h"
#include "qvxfile/FileSystem.h"
#include "qvxgame/GameCore.h"
#include "qvxgame/GameSoundSystem.h"
#include "qvxgame/MouseCursor.h"
#include "qvxgame/StaticObject3D.h"
#include "qvxgame/TriangleObject3D.h"

CLibrary* mLibrary = nullptr;

namespace {

constexpr const wchar_t* kModels = L"Q_library.QVXM";
constexpr const wchar_t* kClicks = L"Q_library.QVXT";

// Gives null when the file is absent or the model does not load. The page works with whatever
// pieces it has, so they are tested before use.
template <class T>
std::unique_ptr<T> LoadPiece(qvxgame::CGameCore* core, const wchar_t* file, const std::wstring& name, int flags) {
  if (!OverlayPieceFileThere(file, false)) return nullptr;
  auto piece = std::make_unique<T>(core);
  if (!piece->LoadModel(file, name, flags, 0)) return nullptr;
  return piece;
}

// The pick call needs a place for the height, which is not used here. A missing mesh counts as no
// hit.
bool Hits(const qvxgame::CTriangleObject3D* mesh, const qvxmath::Vec3& point) {
  float height = 0.0f;
  return mesh && mesh->PickOrthoPointY(point, height) != 0;
}

}  // namespace

CLibrary::CLibrary(qvxgame::CGameCore* core, qvxgame::CGUIBaseObject* parent)
    : COverlayForm(core, parent, mEpisodeLibrary) {}

CLibrary::~CLibrary() {
  // The global is cleared only if it points to this object, so destroying another library leaves
  // it intact.
  if (mLibrary == this) mLibrary = nullptr;
}

void CLibrary::PlayLibrarySound(const wchar_t* name) {
  qvxgame::CGameCore* core = GetGameCore();
  qvxgame::CGameSoundSystem* sound = SoundOf(core);
  if (sound) sound->PlaySound(name, 0.0f, 0);
}

long CLibrary::LoadProperty(const TiXmlElement* element, int flags) {
  const long result = qvxgame::CGUIForm::LoadProperty(element, flags);
  qvxgame::CGameCore* core = GetGameCore();
  using qvxgame::CStaticObject3D;
  using qvxgame::CTriangleObject3D;
  mBackArea = LoadPiece<CTriangleObject3D>(core, kClicks, L"TPO_libraryBack", flags | 8);
  mBackArrow = LoadPiece<CStaticObject3D>(core, kModels, L"PO_libraryBack", flags);
  mBack = LoadPiece<CStaticObject3D>(core, kModels, L"S_Back", flags);
  mWideBack = LoadPiece<CStaticObject3D>(core, kModels, L"WS_Back", flags);
  // Names count from 1 and slots from 0: S_svitokSmall1_def, S_svitokSmall1_sel and Svitok1_T all
  // go into mScrolls[0].
  for (int k = 1; k <= kScrollCount; ++k) {
    SScrollSlot& slot = mScrolls[static_cast<size_t>(k - 1)];
    wchar_t name[48];
    std::swprintf(name, 48, L"S_svitokSmall%i_def", k);
    slot.Default = LoadPiece<CStaticObject3D>(core, kModels, name, flags | 8);
    std::swprintf(name, 48, L"S_svitokSmall%i_sel", k);
    slot.Selected = LoadPiece<CStaticObject3D>(core, kModels, name, flags | 8);
    if (slot.Selected) slot.Selected->SetRender2D(false);
    std::swprintf(name, 48, L"Svitok%i_T", k);
    slot.Click = LoadPiece<CTriangleObject3D>(core, kClicks, name, flags | 8);
  }
  return result;
}

// Unloads the models but keeps the piece objects, whereas Release destroys them.
int CLibrary::UnLoad(int flags) {
  for (auto* model : {mBack.get(), mWideBack.get()})
    if (model) model->UnLoad(flags);
  for (SScrollSlot& slot : mScrolls) {
    if (slot.Default) slot.Default->UnLoad(flags);
    if (slot.Selected) slot.Selected->UnLoad(flags);
  }
  return COverlayForm::UnLoad(flags);
}

void CLibrary::Release(int flags) {
  mBack.reset();
  mWideBack.reset();
  for (SScrollSlot& slot : mScrolls) slot = SScrollSlot();
  COverlayForm::Release(flags);
}

void CLibrary::Open(CBaseEpisod* episode) {
  PlayLibrarySound(L"I_Kolektciya_open");
  BeginOpen(episode);
  // A step of zero time brings the fade up to date before the first Render. Resetting mHovered
  // drops a highlight left from the last visit.
  UpdateFade(0.0f);
  mHovered = -1;
}

void CLibrary::Close() {
  PlayLibrarySound(L"I_Kolektciya_close");
  // Only a request: the next Update picks it up through BeginRequestedClose.
  mFadeState = FADE_CLOSE_REQUESTED;
}

void CLibrary::ApplyFade() {
  const float c = PieceAlpha();
  for (auto* model : {mBack.get(), mWideBack.get()})
    if (model) model->SetAlpha(c);
  for (SScrollSlot& slot : mScrolls) {
    if (slot.Default) slot.Default->SetAlpha(c);
    if (slot.Selected) slot.Selected->SetAlpha(c);
  }
}

// Returns 1 when a requested close begins or the back area is clicked, otherwise 0. Outside
// FADE_OPEN, hover and clicks are not looked at.
long CLibrary::Update(float dt, qvxgame::CMouseCursor* cursor) {
  if (BeginRequestedClose()) return 1;
  if (mFadeState != FADE_OPEN) return 0;
  UpdateFade(dt);
  mHovered = -1;

  const qvxmath::Vec3 point = cursor ? cursor->GetPosition3D(1) : qvxmath::Vec3();
  // The user's list may be longer or shorter than the slots; the smaller number keeps both indexes
  // in range. Scrolls not yet found cannot be hovered or clicked.
  const size_t found = std::min(mCurrentUser.LibraryScrolls.size(), static_cast<size_t>(kScrollCount));
  for (size_t i = 0; i < found; ++i) {
    const SScrollSlot& slot = mScrolls[i];
    if (!slot.Click || !cursor || !Hits(slot.Click.get(), point)) continue;
    // The loop does not stop at a hit, so where click areas overlap the later slot gets the
    // highlight.
    mHovered = static_cast<int>(i);
    if (IsMouse(0, 4)) {
      // The data window is optional: without it a click opens nothing.
      const qvxmath::Vec3 at = slot.Click->GetPosition3D();
      if (mDataWindow) mDataWindow->Show(at.x, at.y, at.z, 0, mCurrentUser.LibraryScrolls[i]);
      // Takes the highlight off the clicked scroll for this frame, whether or not a data window
      // opened.
      mHovered = -1;
    }
  }

  if (mBackArea && cursor && mGamePanel) {
    mGamePanel->SetCursorByName(L"");
    if (ClickedBackArea(cursor)) return 1;
  }
  return 0;
}

long CLibrary::Render() {
  // An almost invisible page is not drawn at all.
  if (mFade < 0.01f) return 0;
  if (mBack) mBack->Render();
  if (mWideBack) mWideBack->Render();
  // The same limit as in Update, so mHovered refers to a slot drawn here unless the list shrinks
  // in between.
  const size_t found = std::min(mCurrentUser.LibraryScrolls.size(), static_cast<size_t>(kScrollCount));
  for (size_t i = 0; i < found; ++i) {
    const SScrollSlot& slot = mScrolls[i];
    if (slot.Default) slot.Default->Render();
    // Drawn after the default picture of the same slot, which stays beneath it.
    if (static_cast<int>(i) == mHovered && slot.Selected) slot.Selected->Render();
  }
  return 0;
}
