/*
 * Drives the real panel one frame at a time with scripted input and a scripted chapter. The
 * fixture hands a frame's presses and clicks to the test panel, whose overridden input hooks
 * answer from them during Update; what the panel asks of its host lands in the scripted episode,
 * which records calls or returns values the test set beforehand. The catalogue, the user's data
 * and the panel are also reached through globals, so SetUp fills these and TearDown resets them.
 * The layout path is relative, so the fixture directory has to be current before the panel loads.
 */
#pragma once
// A headless core, the panel loaded from a small layout, a scripted chapter
// behind it and an item catalogue of plain names.
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "Interface/GamePanel.h"
#include "Logic/Logic.h"
#include "Logic/UserInfo.h"
#include "Support/TestSupport.h"
#include "qvxgame/GUIBaseObject.h"
#include "qvxgame/GameCore.h"
#include "qvxgame/MouseCursor.h"
#include "qvxgame/StaticObject3D.h"

// The chapter as the panel sees it, with answers the test chooses.
class CScriptedEpisode : public IGamePanelEpisode {
 public:
  int GetState() override { return State; }
  int GetLevelMode() override { return LevelMode; }
  bool IsPredmetMenuOpen() override { return false; }
  bool HasRegionOpen() override { return false; }
  int ShowHint() override {
    ++Hints;
    // The callback runs before the result is read, so it may still change HintResult for this very
    // call.
    if (OnShowHint) OnShowHint();
    return HintResult;
  }
  int RunAction(const std::wstring& name) override {
    // A refused action is recorded too: Actions tells what was asked for, and the 0 returned tells
    // the panel that it did not run.
    Actions.push_back(name);
    return Refused.count(name) ? 0 : 1;
  }
  int RunCurrentLevelAction(const std::wstring& name) override {
    LevelActions.push_back(name);
    return 1;
  }
  int ClearPanelPredmet(const std::wstring& item) override {
    Cleared.push_back(item);
    return 1;
  }
  void OpenSadanieSimple(const std::wstring& tag, const std::wstring& name, const std::wstring&, const std::wstring&,
                         int) override {
    Reopened.push_back(tag + L":" + name);
  }
  bool LevelAcceptsPredmet(const std::wstring&, const qvxmath::Vec3&) override { return false; }
  // Looking up an unknown name creates an empty entry, so the caller's list is emptied and does
  // not keep its old records.
  void FillHogList(std::vector<SPanelHogRecord>& list, const std::wstring& hog) override { list = HogLists[hog]; }
  int FindVisibleTri(const std::wstring& key) override {
    auto it = Visibility.find(key);
    // Keys the test does not mention answer 1, so only the exceptions need an entry.
    return it == Visibility.end() ? 1 : it->second;
  }
  void SetNextOverlay(int) override {}
  void OpenJournal() override {}
  void CloseJournal() override {}
  void OpenMap() override {}
  void CloseMap() override {}
  void OpenLibrary() override {}
  void CloseLibrary() override {}
  void RequestEscMenu() override { ++EscRequests; }
  void RequestExtrasMenu() override {}

  bool Ran(const std::wstring& name) const {
    for (const auto& a : Actions)
      if (a == name) return true;
    return false;
  }

  int State = 1;
  int LevelMode = 0;
  int HintResult = 1;
  std::function<void()> OnShowHint;  // what the scene does while it answers
  int Hints = 0;
  int EscRequests = 0;
  std::set<std::wstring> Refused;
  std::vector<std::wstring> Actions, LevelActions, Cleared, Reopened;
  std::map<std::wstring, std::vector<SPanelHogRecord>> HogLists;
  std::map<std::wstring, int> Visibility;
};

// The panel with its sounds recorded, the mouse buttons and the button
// clicks of one frame scripted.
class CTestPanel : public CGamePanel {
 public:
  using CGamePanel::CGamePanel;
  std::vector<std::wstring> Sounds;
  std::set<int> ButtonsDown;            // mouse buttons pressed this frame
  std::set<int> ButtonsUp;              // mouse buttons released this frame
  std::set<std::wstring> ClickedNames;  // children clicked this frame

  int CountSound(const wchar_t* name) const {
    int n = 0;
    for (const auto& s : Sounds) n += s == name;
    return n;
  }

 protected:
  // Both kinds of sound go into one list, so CountSound does not tell which of the two calls
  // played a name.
  void PlayPanelSound(const wchar_t* name) override { Sounds.emplace_back(name); }
  void PlayInterfaceSound(const wchar_t* name) override { Sounds.emplace_back(name); }
  bool IsMouseButton(int button, int state) const override {
    // State 4 asks for a release and 1 for a press; other states answer false.
    if (state == 4) return ButtonsUp.count(button) != 0;
    return state == 1 && ButtonsDown.count(button) != 0;
  }
  bool Pressed(qvxgame::CGUIBaseObject* button, float, qvxgame::CMouseCursor*) override {
    // A click is decided by the child's name alone. The cursor's position plays no part, so a
    // button can be clicked wherever the mouse points.
    return button && ClickedNames.count(button->GetName()) != 0;
  }
};

class PanelTest : public ::testing::Test {
 protected:
  void SetUp() override {
    mCore = std::make_unique<qvxgame::CGameCore>();
    mCurrentUser = SUserInfo();
    // The global points at a member of the fixture, so it must not outlive the test; TearDown
    // clears it.
    mLogic = &mCatalogue;
    for (const wchar_t* name :
         {L"Key", L"Rope", L"Lamp", L"Coin", L"Ring", L"Book", L"Cup", L"Bell", L"Nail", L"Comb", L"Fork"})
      mCatalogue.PushPredmets[name].TextPanel = std::wstring(name) + L"_text";
    mPanel = std::make_unique<CTestPanel>(mCore.get(), nullptr);
    ASSERT_EQ(mPanel->Load(L"Interface\\GamePanel.xml", 9), 0);
    mGamePanel = mPanel.get();
    mPanel->SetEpisodeHost(&mEpisode);
    mCursor.SetPosition2D(qvxmath::Vec3(0.0f, 300.0f, 0.0f), 0);
  }
  void TearDown() override {
    // The panel is destroyed first, while the catalogue and the user's data are still in place for
    // it.
    mPanel.reset();
    mGamePanel = nullptr;
    mLogic = nullptr;
    mCurrentUser = SUserInfo();
  }
  // One frame with the mouse at a layout point and the given presses.
  void Frame(float dt, std::set<int> buttons = {}, std::set<std::wstring> clicks = {}) {
    // The sets are filled before Update and emptied after it, so a press lasts exactly one frame.
    // ButtonsUp is not touched here; a test that fills it has to clear it itself.
    mPanel->ButtonsDown = std::move(buttons);
    mPanel->ClickedNames = std::move(clicks);
    mPanel->Update(dt, &mCursor);
    mPanel->ButtonsDown.clear();
    mPanel->ClickedNames.clear();
  }
  // The layout's z goes into the cursor's second coordinate, as the cursor's position is a flat
  // screen point.
  void PointAt(float x, float z) { mCursor.SetPosition2D(qvxmath::Vec3(x, z, 0.0f), 0); }
  // The mouse over the slot of an inventory entry.
  void PointAtSlot(int index) {
    const SPanelItem& e = mPanel->GetInventoryItem(index);
    // The slot is stored without the panel's slide, so the current slide is added to hit the place
    // where it stands now.
    PointAt(e.Slot.x, e.Slot.z + mPanel->GetSlidePosition());
  }

  // Declared first, so the directory is set before the other members are built and put back after
  // they are gone.
  testsupport::CCurrentDirGuard mDir{KEST_FIXTURES "/Panel"};
  std::unique_ptr<qvxgame::CGameCore> mCore;
  CLogic mCatalogue;
  CScriptedEpisode mEpisode;
  std::unique_ptr<CTestPanel> mPanel;
  qvxgame::CMouseCursor mCursor;
};
