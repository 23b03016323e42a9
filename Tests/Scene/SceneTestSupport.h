/*
 * Builds a small data folder for each test, points the program at it and swaps three entries of
 * the global effect table for test versions. A test gets its scene from LoadScene, drives it, and
 * reads what the scene and its effects noted in their public fields. The user record, log,
 * recorded draws, model cache and effect table outlive a single test, so SetUp and TearDown reset
 * them between tests.
 */
#pragma once
// A scene's data tree in a temporary folder: the fixture scene files under
// Data/Level, a room model and click meshes made for them, and test effects
// registered under real keywords for the length of a test.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "Engine/Scene3D/GltfBuilder.h"
#include "Levels/BaseBack.h"
#include "Logic/UserInfo.h"
#include "Objects/EffectTypes.h"
#include "Support/TestSupport.h"
#include "TiXml/TiXml.h"
#include "qvxcore/GltfReader.h"
#include "qvxcore/Log.h"
#include "qvxcore/Mesh.h"

namespace scenetest {

// An effect that records what the scene does with it. Properties: Fail="1"
// makes Load fail; Draws="A,B" names the models it draws itself; Tag is kept.
class CTestEffect : public CBaseEffect {
 public:
  // CTestTree shares this counter. The fixture never resets it, so an effect leaked by one test
  // would upset the counts in the next.
  static inline int sAlive = 0;
  explicit CTestEffect(qvxgame::CGameCore* core) : CBaseEffect(core) { ++sAlive; }
  ~CTestEffect() override { --sAlive; }
  long Load(const TiXmlElement* p, const std::wstring& file, int) override {
    SceneFile = file;
    if (const TiXmlAttribute* a = p->GetAttributeSet().FindUpper(std::wstring_view(L"Tag"))) Tag = a->ValueUtf8();
    if (const TiXmlAttribute* a = p->GetAttributeSet().FindUpper(std::wstring_view(L"Draws"))) {
      std::wstring s = a->ValueUtf8(), cur;
      // The added comma flushes the last name: "A,B" is read as "A,B," and gives A and B. Empty
      // pieces are dropped.
      for (wchar_t c : s + L",") {
        if (c == L',') {
          if (!cur.empty()) Draws.push_back(cur);
          cur.clear();
        } else {
          cur += c;
        }
      }
    }
    const TiXmlAttribute* fail = p->GetAttributeSet().FindUpper(std::wstring_view(L"Fail"));
    return fail && fail->IntValue() ? kEffectFail : 0;
  }
  int Load(int) override {
    // Counts visits only; the Load that reads the properties leaves this alone.
    ++Loads;
    return 1;
  }
  int UnLoad(int) override {
    ++UnLoads;
    return 1;
  }
  long Render() override {
    ++Renders;
    return 0;
  }
  long Update(float dt, qvxgame::CMouseCursor*) override {
    Time += dt;
    return 0;
  }
  void GetModelNames(std::vector<std::wstring>& names) override {
    names.insert(names.end(), Draws.begin(), Draws.end());
  }

  std::wstring Tag, SceneFile;
  std::vector<std::wstring> Draws;
  int Loads = 0, UnLoads = 0, Renders = 0;
  float Time = 0;
};

// Another class, for the class toggles.
class CTestTree : public CTestEffect {
 public:
  using CTestEffect::CTestEffect;
};

// A scene that records the actions it is asked to run and can run a
// callback for one of them.
class CRecordingBack : public CBaseBack {
 public:
  // The name is noted before the callback and the base class run, so actions started from within
  // either are listed after the one that caused them.
  int RunAction(const std::wstring& name, int mode, const SActionStep* filter, int index) override {
    Actions.push_back(name);
    if (OnAction) OnAction(name);
    return CBaseBack::RunAction(name, mode, filter, index);
  }
  // The base class is not called, so the command is recorded and the object's alpha is left alone.
  void ApplyAlphaCommand(int index, const std::wstring& command) override { Alphas.push_back({index, command}); }
  bool AddZoomObject(const std::wstring& kind, const std::wstring&, const std::wstring& name) override {
    Zooms.push_back(kind + L":" + name);
    return true;
  }
  std::vector<std::wstring> Actions;
  std::vector<std::pair<int, std::wstring>> Alphas;
  std::vector<std::wstring> Zooms;
  std::function<void(const std::wstring&)> OnAction;
};

class SceneData : public ::testing::Test {
 protected:
  void SetUp() override {
    using namespace gltftest;
    auto node = [](const char* name, float x, float y, float z) {
      return SNode{name,
                   {QuadXZ(-10, -10, 10, 10, 0)},
                   {},
                   "\"translation\":[" + std::to_string(x) + "," + std::to_string(y) + "," + std::to_string(z) + "]"};
    };
    // The translations become the positions that tests expect, such as x -300 for S_Vase.
    // S_Missing is left out, so its entry has no model.
    testsupport::WriteFile(mDir / "Data/Models/room.qvxm",
                           Build({node("B_Back", 0, 0, 0), node("S_Vase", -300, 10, -120), node("S_Coin1", 10, 5, 20),
                                  node("S_Coin2", 20, 5, 20), node("S_Coin3", 30, 5, 20), node("S_Coin5", 50, 5, 20),
                                  node("S_Zasvet", 0, 1, 0), node("S_Lamp", 380, 15, 160)}));
    // One click area is also called S_Vase, which makes that name both a model of one entry and a
    // click area of another.
    testsupport::WriteFile(mDir / "Data/Models/room.qvxt",
                           Build({node("T_Vase", -300, 10, -120), node("T_Key", 120, 20, -260),
                                  node("TPO_Door", 0, 30, -300), node("TPO_Hall", 0, 30, 0), node("T_Coin1", 10, 5, 20),
                                  node("T_Coin3", 30, 5, 20), node("S_Vase", 1, 2, 3)}));
    testsupport::WriteFile(mDir / "Q_GP.QVXT", Build({node("B_portal_T", 0, 0, -350)}));
    std::filesystem::create_directories(mDir / "Data/Level");
    // Tests work on copies, so they can overwrite or delete scene files without touching the
    // fixtures.
    for (const auto& f : std::filesystem::directory_iterator(std::filesystem::path(KEST_FIXTURES) / "Scene"))
      std::filesystem::copy_file(f.path(), mDir / ("Data/Level/" + f.path().filename().string()));

    // These copies must be taken before the lines below change the table, or TearDown would put
    // the test factories back.
    for (const wchar_t* k : {L"FIRE", L"DEREVO", L"MORFING"}) mSaved.push_back(*FindEffectType(k));
    RegisterEffectClass<CTestEffect>(L"FIRE");
    RegisterEffectClass<CTestTree>(L"DEREVO");
    // A null factory keeps the keyword known but unavailable, which leads to a warning when a
    // scene uses it.
    SetEffectFactory(L"MORFING", nullptr, nullptr);
    mCurrentUser = SUserInfo();
    mShowOpenObjectsOnly = 0;
    qvxcore::ClearRecentLogEntries();
    qvxcore::ClearRecordedDraws();
  }
  void TearDown() override {
    for (const SEffectType& t : mSaved) SetEffectFactory(t.Keyword, t.Factory, t.Class);
    mCurrentUser = SUserInfo();
    qvxcore::ClearGltfCache();
  }

  static bool Logged(const std::wstring& text) { return qvxcore::LogContains(qvxcore::ELogLevel::Error, text); }
  // Counts matching entries at any level, whereas Logged looks at errors only.
  static int CountLogged(const std::wstring& text) {
    int n = 0;
    for (const auto& e : qvxcore::GetRecentLogEntries()) n += e.text.find(text) != std::wstring::npos;
    return n;
  }
  // The file decides what is read and the name what the scene is saved under, so one file can
  // serve as two scenes. A failed load is reported, but the scene is still returned.
  template <class B = CRecordingBack>
  std::unique_ptr<B> LoadScene(const std::wstring& file, const std::wstring& name) {
    auto back = std::make_unique<B>();
    EXPECT_TRUE(back->LoadBack(L"Data\\Level\\" + file));
    back->SetName(name);
    return back;
  }

  // mCwd takes its path from mDir, so mDir must be declared first; destruction runs in reverse,
  // and the guard goes before the folder.
  testsupport::CTempDir mDir{"scene"};
  testsupport::CCurrentDirGuard mCwd{mDir.Path()};
  std::vector<SEffectType> mSaved;
};

}  // namespace scenetest
