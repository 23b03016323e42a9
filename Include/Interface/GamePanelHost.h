#pragma once
// What the in-game panel asks of the things around it: the running chapter
// (its state, the current level's answers, the actions it runs, the
// overlays it opens), the forms it reads (the tutorial boxes, the journal
// and library progress, the found-item window) and the talk script it
// drives in dialogs. Each is a small interface so that the panel works with
// whatever is bound, and tests can put stand-ins in their place. Without a
// binding every question gets the quiet answer given with it.
#include <memory>
#include <string>
#include <vector>

#include "qvxmath/Vec3.h"

namespace qvxgame {
class CMouseCursor;
}  // namespace qvxgame

// One line of the hidden-object list as the chapter hands it over.
struct SPanelHogRecord {
  int Label = 0;  // 1..8 (1..4 in "hog2"), 0 while waiting for a free label
  std::wstring Text;
  std::vector<int> PresentIds;  // still to be found
  std::vector<int> FoundIds;
  float Fade = 1.0f;  // 1 when the list is made, -3 when it takes a freed label
};

// The chapter's operations the panel calls.
class IGamePanelEpisode {
 public:
  virtual ~IGamePanelEpisode() = default;

  // 1 level shown, 7/8/9 journal opening/open/closing, 13 map open, 16
  // library open (the chapter's states).
  virtual int GetState() = 0;
  // The front scene mode of the current level (3, 5, 11 matter here).
  virtual int GetLevelMode() = 0;
  virtual bool IsPredmetMenuOpen() = 0;
  // Whether the current level has a close-up open.
  virtual bool HasRegionOpen() = 0;
  // 1 a hint was shown, -1 nothing to hint, anything else: no hint now.
  virtual int ShowHint() = 0;
  // Runs an action of the chapter (name, 0, 0, -1); its answer.
  virtual int RunAction(const std::wstring& name) = 0;
  // Runs an action on the current level (name, 0, 0, -1); its answer.
  virtual int RunCurrentLevelAction(const std::wstring& name) = 0;
  // An item left the cursor: the level and its script are told.
  virtual int ClearPanelPredmet(const std::wstring& item) = 0;
  virtual void OpenSadanieSimple(const std::wstring& tag, const std::wstring& name, const std::wstring& text,
                                 const std::wstring& effect, int alwaysPick) = 0;
  // True when the level draws the held item itself at that point.
  virtual bool LevelAcceptsPredmet(const std::wstring& item, const qvxmath::Vec3& point) = 0;
  virtual void FillHogList(std::vector<SPanelHogRecord>& list, const std::wstring& hog) = 0;
  // 0 the click area is hidden, 1 visible in the scene, 2 inside a close-up.
  virtual int FindVisibleTri(const std::wstring& key) = 0;
  // 7 journal, 12 map, 15 library: opened once the closing overlay is shut.
  virtual void SetNextOverlay(int state) = 0;
  virtual void OpenJournal() = 0;
  virtual void CloseJournal() = 0;
  virtual void OpenMap() = 0;
  virtual void CloseMap() = 0;
  virtual void OpenLibrary() = 0;
  virtual void CloseLibrary() = 0;
  virtual void RequestEscMenu() = 0;
  virtual void RequestExtrasMenu() = 0;
};

// A talk script the panel plays in dialogs.
class IGamePanelDialog {
 public:
  virtual ~IGamePanelDialog() = default;
  virtual void Update(float dt) = 0;
  virtual void Skip() = 0;
  virtual void Finish() = 0;
  virtual void Clear() = 0;
  virtual void ReLoadTexts() = 0;
  virtual void SetActive(bool on) = 0;
  virtual std::wstring GetCurrentText() = 0;
  virtual float GetTextAlpha() = 0;
  // This frame's events.
  virtual bool TalkStarted() = 0;
  virtual bool TalkStopped() = 0;
  virtual bool Finished() = 0;
};

// The forms the panel reads and the found-item window it keeps.
class IGamePanelForms {
 public:
  virtual ~IGamePanelForms() = default;

  // Tutorial boxes: 0 the level's box, 1 the close-up's box.
  virtual bool HintBoxExists(int box) = 0;
  virtual bool IsHintBoxOpen(int box) = 0;
  virtual std::wstring GetHintBoxName(int box) = 0;

  // The journal's opening progress (0..1); the panel resets it at a scene start.
  virtual float GetJournalProgress() = 0;
  virtual void SetJournalProgress(float progress) = 0;
  // The library form's opening progress; negative when there is no library.
  virtual float GetLibraryProgress() = 0;
  virtual void ClearLibraryState() = 0;

  // The found-item window; false without one.
  virtual bool HasFoundWindow() = 0;
  virtual bool ShowFoundItem(const std::wstring& item) = 0;
  // -1 take the item, -2 closed (also without a window).
  virtual int UpdateFoundWindow(float dt, qvxgame::CMouseCursor* cursor) = 0;
  virtual void RenderFoundWindow() = 0;
  virtual qvxmath::Vec3 GetFoundItemPosition() = 0;
  virtual void ReInitFoundWindow() = 0;
  virtual void ReLoadFoundWindowTexts() = 0;

  // A talk script loaded from the file; null when it does not load.
  virtual std::unique_ptr<IGamePanelDialog> CreateDialogScript(const std::wstring& file) = 0;
};
