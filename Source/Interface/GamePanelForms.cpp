/*
 * Gives the panel one access point to the separate windows: tutorial boxes, the found-item window,
 * the journal, the library and talk scripts. The found-item window is owned here, while the others
 * are reached through shared pointers that may be null. Each call therefore tests its window and
 * falls back to a neutral answer, so the panel can run before they exist. LoadFoundWindow has to
 * succeed before the found-item calls do anything.
 */
#include "Interface/GamePanelForms.h"

#include "Interface/Dnevnik.h"
#include "Interface/GamePanelDialog.h"
#include "Interface/HintMenu.h"
#include "Interface/Library.h"
#include "Interface/PredmetMenu.h"
#include "Logic/BaseEpisod.h"
#include "Logic/Logic.h"

// Starts as null, so code that can run early has to test it.
CGamePanelForms* mGamePanelForms = nullptr;

CGamePanelForms::CGamePanelForms() = default;

CGamePanelForms::~CGamePanelForms() = default;

// An earlier window is dropped before the new one loads. A negative result removes the new one
// too, so a half-loaded window is never shown, and the code goes back to the caller.
long CGamePanelForms::LoadFoundWindow(qvxgame::CGameCore* core, const std::wstring& file, int flags) {
  mFoundWindow = std::make_unique<CPredmetMenu>(core, nullptr);
  const long result = mFoundWindow->Load(file, flags);
  if (result < 0) mFoundWindow.reset();
  return result;
}

// ---- tutorial boxes ----------------------------------------------------------------------

CHintMenu* CGamePanelForms::HintBox(int box) {
  // Box 0 is the level's tutorial box and box 1 the region's. Other numbers act like a box that
  // doesn't exist.
  if (box == 0) return mHintMenu;
  if (box == 1) return mRegionHintMenu;
  return nullptr;
}

bool CGamePanelForms::HintBoxExists(int box) { return HintBox(box) != nullptr; }

bool CGamePanelForms::IsHintBoxOpen(int box) {
  CHintMenu* hint = HintBox(box);
  return hint && hint->IsOpen();
}

std::wstring CGamePanelForms::GetHintBoxName(int box) {
  CHintMenu* hint = HintBox(box);
  return hint ? hint->GetSelectedName() : std::wstring();
}

// ---- found-item window ---------------------------------------------------------------------

bool CGamePanelForms::ShowFoundItem(const std::wstring& item) {
  if (!mFoundWindow) return false;
  CBaseEpisod* episode = mLogic ? mLogic->Episod : nullptr;
  // Without a running chapter, the item is shown as an ordinary one, with replace at 0.
  const int replace = episode && episode->IsReplacePredmet(item) ? 1 : 0;
  return mFoundWindow->SetPredmet(item, replace);
}

int CGamePanelForms::UpdateFoundWindow(float dt, qvxgame::CMouseCursor* cursor) {
  // The value -2 stands for no window at all, apart from whatever the window's own Update returns.
  if (!mFoundWindow) return -2;
  return static_cast<int>(mFoundWindow->Update(dt, cursor));
}

void CGamePanelForms::RenderFoundWindow() {
  if (mFoundWindow) mFoundWindow->Render();
}

qvxmath::Vec3 CGamePanelForms::GetFoundItemPosition() {
  return mFoundWindow ? mFoundWindow->GetItemPosition() : qvxmath::Vec3(0.0f, 0.0f, 0.0f);
}

void CGamePanelForms::ReInitFoundWindow() {
  if (mFoundWindow) mFoundWindow->ReInit();
}

void CGamePanelForms::ReLoadFoundWindowTexts() {
  if (mFoundWindow) mFoundWindow->ReLoadTexts();
}

// ---- journal and library -------------------------------------------------------------------

float CGamePanelForms::GetJournalProgress() { return mDnevnik ? mDnevnik->GetFade() : 0.0f; }

void CGamePanelForms::SetJournalProgress(float progress) {
  if (mDnevnik) mDnevnik->SetFade(progress);
}

// A missing library gives -1, so it differs from one faded to 0. A missing journal gives 0, which
// the hint and skip buttons read as closed.
float CGamePanelForms::GetLibraryProgress() { return mLibrary ? mLibrary->GetFade() : -1.0f; }

void CGamePanelForms::ClearLibraryState() {
  if (mLibrary) mLibrary->ClearState();
}

// ---- talk scripts ----------------------------------------------------------------------------

std::unique_ptr<IGamePanelDialog> CGamePanelForms::CreateDialogScript(const std::wstring& file) {
  return CGamePanelDialog::Load(file);
}
