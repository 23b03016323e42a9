#pragma once
// The panel's binding to the real forms: the found-item window it owns, the
// tutorial boxes of the levels (mHintMenu) and close-ups (mRegionHintMenu),
// the journal and the library, and the talk scripts of dialogs. What it has
// no form for gets the quiet answer.
#include <memory>
#include <string>

#include "Interface/GamePanelHost.h"

class CHintMenu;
class CPredmetMenu;
namespace qvxgame {
class CGameCore;
}

class CGamePanelForms : public IGamePanelForms {
 public:
  CGamePanelForms();
  ~CGamePanelForms() override;
  CGamePanelForms(const CGamePanelForms&) = delete;
  CGamePanelForms& operator=(const CGamePanelForms&) = delete;

  // Makes the found-item window and loads it from the file with the flags;
  // the form's load result (negative on failure, the window is then dropped).
  long LoadFoundWindow(qvxgame::CGameCore* core, const std::wstring& file, int flags);
  CPredmetMenu* GetFoundWindow() const { return mFoundWindow.get(); }

  bool HintBoxExists(int box) override;
  bool IsHintBoxOpen(int box) override;
  std::wstring GetHintBoxName(int box) override;

  // The journal's fade (mDnevnik), 0 without a journal.
  float GetJournalProgress() override;
  void SetJournalProgress(float progress) override;
  // The library's fade (mLibrary), -1 without a library.
  float GetLibraryProgress() override;
  void ClearLibraryState() override;

  bool HasFoundWindow() override { return mFoundWindow != nullptr; }
  bool ShowFoundItem(const std::wstring& item) override;
  int UpdateFoundWindow(float dt, qvxgame::CMouseCursor* cursor) override;
  void RenderFoundWindow() override;
  qvxmath::Vec3 GetFoundItemPosition() override;
  void ReInitFoundWindow() override;
  void ReLoadFoundWindowTexts() override;

  std::unique_ptr<IGamePanelDialog> CreateDialogScript(const std::wstring& file) override;

 private:
  static CHintMenu* HintBox(int box);

  std::unique_ptr<CPredmetMenu> mFoundWindow;
};

// The binding the controller makes at start-up; null before.
extern CGamePanelForms* mGamePanelForms;
