/*
 * Lets the overlay forms run without a real mouse, sound or chapter. OverlayTest prepares the
 * directory, the core and the globals, Make loads a form against them, and a test then sets the
 * form's scripted fields, calls Update or UpdateFade and reads back what was recorded. Forms and
 * tests share state through globals such as mCurrentUser and mOverlayHintBox, so SetUp resets them
 * for each test. A derived fixture calls the base SetUp before Make and drops its forms before the
 * base TearDown.
 */
#pragma once
// A headless core over a temporary copy of the overlay fixtures, with the
// map's and the library's click meshes written where the forms read them;
// the map, journal, library and data window with their mouse, sounds and
// button clicks scripted; a chapter whose levels and actions the test sets.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "Engine/Scene3D/GltfBuilder.h"
#include "Globals.h"
#include "Interface/DataWindow.h"
#include "Interface/Dnevnik.h"
#include "Interface/Library.h"
#include "Interface/Map.h"
#include "Interface/OverlayHintBox.h"
#include "Levels/BaseLevel.h"
#include "Logic/BaseEpisod.h"
#include "Logic/UserInfo.h"
#include "Support/TestSupport.h"
#include "qvxcore/Log.h"
#include "qvxcore/Random.h"
#include "qvxgame/GUIBaseObject.h"
#include "qvxgame/GameCore.h"
#include "qvxgame/MouseCursor.h"
#include "qvxgame/TextManager.h"

namespace overlaytest {

// The left button of one frame.
struct SMouse {
  bool pressed = false;   // query 1
  bool released = false;  // query 4
  // Only button 0 answers, and any query other than 1 or 4 gives false. Both flags may be set in
  // the same frame.
  bool Query(int button, int query) const {
    return button == 0 && ((query == 1 && pressed) || (query == 4 && released));
  }
};

// The square is built around the origin and moved into place by the node's translation. With the
// default half of 40, a marker at x = -300 covers -340 to -260, well clear of its neighbour 200
// units away.
inline gltftest::SNode Quad(const std::string& name, float x, float z, float half = 40.0f) {
  return gltftest::SNode{name,
                         {gltftest::QuadXZ(-half, -half, half, half, 0)},
                         {},
                         "\"translation\":[" + std::to_string(x) + ",0," + std::to_string(z) + "]"};
}

// Where the fixture map's markers stand.
struct SMarker {
  const char* name;
  float x, z;
};
// SetUp builds the click meshes from this table and the map tests aim the mouse with it, so moving
// a marker here moves both together.
inline const SMarker kMarkers[] = {{"Hall", -300, 0},     {"Yard", -100, 0},    {"Garden", 100, 0}, {"Well", 300, 0},
                                   {"Cellar", -300, 200}, {"Vault", -100, 200}, {"Attic", 100, 200}};

class CTestMap : public CMap {
 public:
  using CMap::CMap;
  std::set<std::wstring> ActiveLevels;  // level names ("Hall.xml") with something to do
  SMouse Mouse;
  std::set<std::wstring> Clicks;
  std::vector<std::wstring> Sounds;

 protected:
  std::wstring LevelXmlPath(CBaseLevel* level) override { return L"Data\\Level\\" + level->GetName(); }
  // Level names keep their extension here, so a test has to insert "Yard.xml"; a bare "Yard" would
  // match nothing.
  bool LevelHasActiveObjects(CBaseLevel* level) override { return ActiveLevels.count(level->GetName()) != 0; }
  void PlayMapSound(const wchar_t* name) override { Sounds.emplace_back(name); }
  bool IsMouse(int button, int query) const override { return Mouse.Query(button, query); }
  // Ignores the mouse position and the button's enabled state. A name left in Clicks counts as
  // clicked in every further frame until the test removes it.
  bool Clicked(qvxgame::CGUIBaseObject* button, float, qvxgame::CMouseCursor*) override {
    return button && Clicks.count(button->GetName()) != 0;
  }
};

class CTestJournal : public CDnevnik {
 public:
  using CDnevnik::CDnevnik;
  std::set<std::wstring> Clicks;
  std::vector<std::wstring> Sounds;

 protected:
  void PlayJournalSound(const wchar_t* name) override { Sounds.emplace_back(name); }
  // Mouse and key queries give false, so Clicks is the only scripted input that reaches the
  // journal.
  bool IsMouse(int, int) const override { return false; }
  bool IsKey(int, int) const override { return false; }
  bool CheatsOn() const override { return false; }
  bool Clicked(qvxgame::CGUIBaseObject* button, float, qvxgame::CMouseCursor*) override {
    // A disabled button must refuse the click here, since the turn test relies on it to show that
    // BRight does nothing on the last spread.
    if (!button || !Clicks.count(button->GetName()) || !button->GetEnable()) return false;
    return true;
  }
};

class CTestLibrary : public CLibrary {
 public:
  using CLibrary::CLibrary;
  SMouse Mouse;

 protected:
  void PlayLibrarySound(const wchar_t*) override {}
  bool IsMouse(int button, int query) const override { return Mouse.Query(button, query); }
};

class CTestDataWindow : public CDataWindow {
 public:
  using CDataWindow::CDataWindow;
  SMouse Mouse;
  std::vector<std::wstring> Sounds;

 protected:
  void PlayWindowSound(const wchar_t* name) override { Sounds.emplace_back(name); }
  bool IsMouse(int button, int query) const override { return Mouse.Query(button, query); }
};

// A tutorial box whose answers the test sets.
class CTestHintBox : public IOverlayHintBox {
 public:
  long Update(float, qvxgame::CMouseCursor*) override { return Result; }
  bool IsOpen() override { return Open; }
  bool GetCheck() override { return Check; }
  void CloseAll() override {
    Open = false;
    ++Closed;
  }
  void Render() override {}
  // Opens the box as well as recording the call, so a form sees it as open until CloseAll runs or
  // the test clears Open.
  void ShowMessage(const std::wstring& name, const qvxmath::Vec3& at, int arrow, int side, int vertical,
                   float fadeSpeed) override {
    Shown.push_back(name);
    At = at;
    Arrow = arrow, Side = side, Vertical = vertical, FadeSpeed = fadeSpeed;
    Open = true;
  }
  long Result = 0;
  bool Open = false;
  bool Check = false;
  int Closed = 0;
  std::vector<std::wstring> Shown;
  qvxmath::Vec3 At;
  int Arrow = 0, Side = 0, Vertical = 0;
  float FadeSpeed = 0.0f;
};

// The chapter with its levels and the actions it was asked to run.
class CTestEpisode : public CBaseEpisod {
 public:
  CBaseLevel* GetCurrentLevel() const override { return Current; }
  std::vector<CBaseLevel*> GetLevels() const override { return LevelList; }
  // Nothing is run: the name is recorded and 1 returned, which lets a test check both which action
  // was asked for and when.
  int RunAction(const std::wstring& name, int, const SActionStep*, int) override {
    Actions.push_back(name);
    return 1;
  }
  // The pointers are not owned; the test keeps the levels alive for as long as the episode is
  // used.
  std::vector<CBaseLevel*> LevelList;
  CBaseLevel* Current = nullptr;
  std::vector<std::wstring> Actions;
};

class OverlayTest : public ::testing::Test {
 protected:
  void SetUp() override {
    namespace fs = std::filesystem;
    // Tests write extra layouts and meshes, so they work on a copy and leave the fixtures
    // themselves unchanged.
    fs::copy(fs::path(KEST_FIXTURES) / "Overlays", mTemp.Path(), fs::copy_options::recursive);
    std::vector<gltftest::SNode> map, bonus, library;
    for (const SMarker& m : kMarkers) map.push_back(Quad(std::string(m.name) + "_T", m.x, m.z));
    map.push_back(Quad("TPO_mapBack", 0, -300));
    bonus.push_back(Quad("TowerModel_T", 300, 200));
    // Scroll 3 gets no mesh on purpose: it is the slot with a missing click mesh, index 2 when
    // counted from zero.
    for (int k = 1; k <= 15; ++k)
      if (k != 3) library.push_back(Quad("Svitok" + std::to_string(k) + "_T", SlotX(k), 0, 20));
    library.push_back(Quad("TPO_libraryBack", 0, -300));
    testsupport::WriteFile(mTemp / "Q_map.QVXT", gltftest::Build(map));
    testsupport::WriteFile(mTemp / "Q_mapQJ.QVXT", gltftest::Build(bonus));
    testsupport::WriteFile(mTemp / "Q_library.QVXT", gltftest::Build(library));
    // The forms and the text manager use paths relative to the current directory, so the switch
    // must come before anything is loaded.
    mDir = std::make_unique<testsupport::CCurrentDirGuard>(mTemp.Path());

    qvxcore::SRand(1234);
    mCore = std::make_unique<qvxgame::CGameCore>();
    mGameCore = mCore.get();
    mCore->GetTextManager()->Load(L"Data\\texts.xml");
    mCurrentUser = SUserInfo();
    mHeight2D = 768.0f;
    mOverlayHintBox = nullptr;
    qvxcore::ClearRecentLogEntries();
  }

  // Clears the global pointers while the core still exists; mCore itself is freed later, with the
  // fixture's members.
  void TearDown() override {
    mOverlayHintBox = nullptr;
    mDataWindow = nullptr;
    mCurrentUser = SUserInfo();
    mGameCore = nullptr;
  }

  // Slots count from 1 and stand 60 apart: slot 1 is at -420, slot 8 at 0 and slot 15 at 420. The
  // library quads are 40 wide, which leaves a gap of 20 between them.
  static float SlotX(int k) { return -480.0f + 60.0f * static_cast<float>(k); }

  template <class T>
  std::unique_ptr<T> Make(const wchar_t* layout) {
    auto form = std::make_unique<T>(mCore.get(), nullptr);
    // A failed load marks the test as failed but does not stop it, and the form is still returned.
    EXPECT_GE(form->Load(std::wstring(L"Data\\Interface\\") + layout, 9), 0);
    return form;
  }

  // The scene's z goes into the second component, as the mouse position is two-dimensional.
  void PointAt(float x, float z) { mMouse.SetPosition2D(qvxmath::Vec3(x, z, 0.0f), 0); }

  // Members are destroyed in reverse order: the core goes first, then the directory guard, and
  // last the temporary directory that the guard was given.
  testsupport::CTempDir mTemp{"ui20"};
  std::unique_ptr<testsupport::CCurrentDirGuard> mDir;
  std::unique_ptr<qvxgame::CGameCore> mCore;
  qvxgame::CMouseCursor mMouse;
};

}  // namespace overlaytest
