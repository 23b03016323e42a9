#pragma once
// A scene class on a small scene of its own: flat quads for models and
// click meshes written to a temporary data tree, loaded through the scene
// loader, and driven frame by frame with a scripted mouse (the engine's
// input system fed window messages, a cursor placed in scene units).
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "Engine/Scene3D/GltfBuilder.h"
#include "Globals.h"
#include "Levels/BaseBack.h"
#include "Logic/EpisodInfo.h"
#include "Logic/UserInfo.h"
#include "Support/TestSupport.h"
#include "qvxcore/GltfReader.h"
#include "qvxcore/InputSystem.h"
#include "qvxcore/Log.h"
#include "qvxcore/Mesh.h"
#include "qvxcore/WindowSystem.h"
#include "qvxgame/MouseCursor.h"

namespace scripttest {

// One object of the scene: a model and, when "click" is set, a click mesh
// under it; both w x h quads centred on (x, z), the model at height y.
struct SPiece {
  std::string model;
  std::string click;
  float x = 0, z = 0, w = 40, h = 40, y = 1;
};

// Records the actions the class runs of its own accord.
template <class T>
class CRecording : public T {
 public:
  int RunAction(const std::wstring& name, int mode, const SActionStep* filter, int mask) override {
    if (mode == 0) Ran.push_back(name);
    return T::RunAction(name, mode, filter, mask);
  }
  int Count(const std::wstring& name) const {
    int n = 0;
    for (const auto& r : Ran) n += r == name;
    return n;
  }
  std::vector<std::wstring> Ran;
};

class ScriptScene : public ::testing::Test {
 protected:
  void SetUp() override {
    mSavedInput = mInputSys;
    mInputSys = &mInput;
    mCurrentUser = SUserInfo();
    qvxcore::ClearRecentLogEntries();
  }
  void TearDown() override {
    mInputSys = mSavedInput;
    mCurrentUser = SUserInfo();
    qvxcore::ClearGltfCache();
  }

  // Writes the scene "file" of the pieces and loads it into a new T.
  template <class T>
  std::unique_ptr<CRecording<T>> Load(const std::string& file, const std::vector<SPiece>& pieces) {
    using namespace gltftest;
    const std::string stem = file.substr(0, file.find('.'));
    std::vector<SNode> models = {{"B_Back", {QuadXZ(-640, -480, 640, 480, 0)}, {}, ""}};
    std::vector<SNode> clicks;
    std::string objects = "    <Object NameModel=\"B_Back\"/>\n";
    for (const SPiece& p : pieces) {
      const std::string at =
          "\"translation\":[" + std::to_string(p.x) + "," + std::to_string(p.y) + "," + std::to_string(p.z) + "]";
      if (!p.model.empty()) models.push_back({p.model, {QuadXZ(-p.w / 2, -p.h / 2, p.w / 2, p.h / 2, 0)}, {}, at});
      if (!p.click.empty()) clicks.push_back({p.click, {QuadXZ(-p.w / 2, -p.h / 2, p.w / 2, p.h / 2, 0)}, {}, at});
      objects += "    <Object";
      if (!p.model.empty()) objects += " NameModel=\"" + p.model + "\"";
      if (!p.click.empty()) objects += " TriangleModel=\"" + p.click + "\"";
      objects += "/>\n";
    }
    testsupport::WriteFile(mDir.Path() / ("Data/Models/" + stem + ".qvxm"), Build(models));
    testsupport::WriteFile(mDir.Path() / ("Data/Models/" + stem + ".qvxt"), Build(clicks));
    testsupport::WriteFile(mDir.Path() / ("Data/Level/" + file),
                           "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<Level FileRender=\"Data\\Models\\" + stem +
                               ".qvxm\" FileTriangle=\"Data\\Models\\" + stem + ".qvxt\">\n  <RenderObject>\n" +
                               objects + "  </RenderObject>\n</Level>\n");
    auto level = std::make_unique<CRecording<T>>();
    EXPECT_TRUE(level->LoadBack(L"Data\\Level\\" + qvxcore::WideFromUtf8(file)));
    level->SetName(qvxcore::WideFromUtf8(file));
    return level;
  }

  // A scene start as the framework makes it: "a_back_start" through the runner.
  static void Start(CBaseBack& scene) { scene.RunAction(L"a_back_start", 0, nullptr, -1); }

  static void SetFlag(const wchar_t* tag, const wchar_t* name, int state) {
    SSadanieSimple task;
    task.Name = name;
    task.State = state;
    mCurrentUser.Progress.AddSadanieSimple(tag, task);
  }

  // The cursor at a scene place (x right, z up).
  void PointAt(float x, float z) { mCursor.SetPosition2D(qvxmath::Vec3(x, z, 0), 0); }
  qvxgame::CMouseCursor* Cursor() { return &mCursor; }

  // One frame of the scene's hook with the mouse state of that frame.
  template <class L>
  void Frame(L& level, float dt = 1.0f / 60.0f) {
    mInput.Update(dt);
    level.OnUpdate(dt, &mCursor);
  }
  template <class L>
  void Frames(L& level, int n, float dt = 1.0f / 60.0f) {
    for (int i = 0; i < n; ++i) Frame(level, dt);
  }
  // A left click at a place: pressed in one frame, released in the next.
  template <class L>
  void Click(L& level, float x, float z) {
    PointAt(x, z);
    mInput.InputWindowProc(nullptr, qvxcore::WM_LBUTTONDOWN, 0, 0);
    Frame(level);
    mInput.InputWindowProc(nullptr, qvxcore::WM_LBUTTONUP, 0, 0);
    Frame(level);
  }
  void PressLeft() { mInput.InputWindowProc(nullptr, qvxcore::WM_LBUTTONDOWN, 0, 0); }
  void ReleaseLeft() { mInput.InputWindowProc(nullptr, qvxcore::WM_LBUTTONUP, 0, 0); }

  testsupport::CTempDir mDir{"scripts"};
  testsupport::CCurrentDirGuard mCwd{mDir.Path()};
  qvxcore::CInputSystem mInput;
  qvxgame::CMouseCursor mCursor;
  qvxcore::CInputSystem* mSavedInput = nullptr;
};

}  // namespace scripttest
