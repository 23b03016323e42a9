#pragma once
// A puzzle scene in a temporary data folder: the scene file names its
// objects, each a small flat square at a given place in the scene's model
// and click-mesh files; a headless core gives the mouse; the scene records
// the actions it runs of its own accord. Frames put the cursor on a scene
// point and press or release the left button.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "Engine/Scene3D/GltfBuilder.h"
#include "Globals.h"
#include "Levels/BaseBack.h"
#include "Logic/UserInfo.h"
#include "Support/TestSupport.h"
#include "qvxcore/GltfReader.h"
#include "qvxcore/InputSystem.h"
#include "qvxcore/Log.h"
#include "qvxcore/Mesh.h"
#include "qvxgame/GameCore.h"
#include "qvxgame/MouseCursor.h"
#include "qvxgame/StaticObject3D.h"
#include "qvxgame/TriangleObject3D.h"

namespace puzzletest {

// One entry of the scene file: a model and/or a click mesh, both squares of
// "half" around (x, 0, z).
struct SObj {
  std::string model;
  std::string area;
  float x = 0, z = 0, half = 10;
  float angle = 0;  // the direction it faces: (cos angle, 0, sin angle)
};

// The scene class with the actions it runs itself recorded.
template <class T>
class TRecording : public T {
 public:
  int RunAction(const std::wstring& name, int mode, const SActionStep* filter, int mask) override {
    if (mode == 0) Ran.push_back(name);
    return T::RunAction(name, mode, filter, mask);
  }
  int Count(const std::wstring& name) const { return static_cast<int>(std::count(Ran.begin(), Ran.end(), name)); }
  std::vector<std::wstring> Ran;
};

class PuzzleTest : public ::testing::Test {
 protected:
  enum : unsigned { kLButtonDown = 0x0201, kLButtonUp = 0x0202 };

  void SetUp() override {
    qvxcore::ClearGltfCache();
    qvxcore::ClearRecentLogEntries();
    qvxcore::ClearRecordedDraws();
    mCore = std::make_unique<qvxgame::CGameCore>();
    mCursor = std::make_unique<qvxgame::CMouseCursor>(mCore.get());
    mSavedCore = mGameCore;
    mGameCore = mCore.get();
    mSavedInput = mInputSys;
    mInputSys = mCore->GetInput();
    mCurrentUser = SUserInfo();
  }
  void TearDown() override {
    mGameCore = mSavedCore;
    mInputSys = mSavedInput;
    mCurrentUser = SUserInfo();
    qvxcore::ClearGltfCache();
  }

  // Writes "folder/file" with its models under Data/Models.
  void WriteScene(const std::string& folder, const std::string& file, const std::vector<SObj>& objects) {
    mObjects = objects;
    const std::string base = file.substr(0, file.find('.'));
    std::vector<gltftest::SNode> models, areas;
    std::string list;
    auto node = [](const std::string& name, const SObj& o) {
      // A turn about y by -angle carries the x axis to (cos angle, 0, sin angle).
      const std::string rotation = o.angle == 0 ? ""
                                                : ",\"rotation\":[0," + std::to_string(std::sin(-o.angle / 2)) + ",0," +
                                                      std::to_string(std::cos(-o.angle / 2)) + "]";
      return gltftest::SNode{name,
                             {gltftest::QuadXZ(-o.half, -o.half, o.half, o.half, 0)},
                             {},
                             "\"translation\":[" + std::to_string(o.x) + ",0," + std::to_string(o.z) + "]" + rotation};
    };
    for (const SObj& o : objects) {
      if (!o.model.empty()) models.push_back(node(o.model, o));
      if (!o.area.empty()) areas.push_back(node(o.area, o));
      list += "    <Object";
      if (!o.model.empty()) list += " NameModel=\"" + o.model + "\"";
      if (!o.area.empty()) list += " TriangleModel=\"" + o.area + "\"";
      list += "/>\n";
    }
    testsupport::WriteFile(mDir / ("Data/Models/" + base + ".qvxm"), gltftest::Build(models));
    testsupport::WriteFile(mDir / ("Data/Models/" + base + ".qvxt"), gltftest::Build(areas));
    testsupport::WriteFile(mDir / (folder + "/" + file),
                           "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<Level FileRender=\"Data\\Models\\" + base +
                               ".qvxm\" FileTriangle=\"Data\\Models\\" + base + ".qvxt\">\n  <RenderObject>\n" + list +
                               "  </RenderObject>\n</Level>\n");
  }

  // The scene point of an object of the scene file, by model or area name.
  qvxmath::Vec3 PointOf(const std::string& name) const {
    for (const SObj& o : mObjects)
      if (o.model == name || o.area == name) return qvxmath::Vec3(o.x, 0, o.z);
    ADD_FAILURE() << "no object " << name;
    return qvxmath::Vec3(9999, 0, 9999);
  }

  // The mouse of one frame: the pointer over a scene point, then the left
  // button's messages.
  void Mouse(const qvxmath::Vec3& at, bool down = false, bool up = false) {
    qvxcore::CInputSystem* input = mCore->GetInput();
    if (down) input->InputWindowProc(nullptr, kLButtonDown, 0, 0);
    if (up) input->InputWindowProc(nullptr, kLButtonUp, 0, 0);
    input->Update(0.0f);
    mCursor->SetPosition2D(qvxmath::Vec3(at.x, at.z, 0.0f), 0);
  }

  // Frames of "dt" with the mouse resting away from every piece.
  template <class L>
  void Idle(L& level, float seconds, float dt = 1.0f / 60.0f) {
    for (float t = 0; t < seconds; t += dt) {
      Mouse(qvxmath::Vec3(5000, 0, 5000));
      level.OnUpdate(dt, mCursor.get());
    }
  }
  // A click on an object: a frame with the button going down over it, one
  // with it coming up, then the scene waits "settle" seconds.
  template <class L>
  void Click(L& level, const std::string& name, float settle = 1.5f, float dt = 1.0f / 60.0f) {
    ClickAt(level, PointOf(name), settle, dt);
  }
  template <class L>
  void ClickAt(L& level, const qvxmath::Vec3& p, float settle = 1.5f, float dt = 1.0f / 60.0f) {
    Mouse(p);
    level.OnUpdate(dt, mCursor.get());
    Mouse(p, true);
    level.OnUpdate(dt, mCursor.get());
    Mouse(p, false, true);
    level.OnUpdate(dt, mCursor.get());
    Idle(level, settle, dt);
  }

  static qvxgame::CStaticObject3D* Model(CBaseBack& back, const std::string& name) {
    return dynamic_cast<qvxgame::CStaticObject3D*>(back.GetObjectByName(std::wstring(name.begin(), name.end())));
  }
  static void SetFlag(const wchar_t* tag, const wchar_t* name, int state) {
    SSadanieSimple s;
    s.Name = name;
    s.State = state;
    mCurrentUser.Progress.AddSadanieSimple(tag, s);
  }

  testsupport::CTempDir mDir{"puzzle"};
  testsupport::CCurrentDirGuard mCwd{mDir.Path()};
  std::unique_ptr<qvxgame::CGameCore> mCore;
  std::unique_ptr<qvxgame::CMouseCursor> mCursor;
  qvxgame::CGameCore* mSavedCore = nullptr;
  qvxcore::CInputSystem* mSavedInput = nullptr;
  std::vector<SObj> mObjects;
};

}  // namespace puzzletest
