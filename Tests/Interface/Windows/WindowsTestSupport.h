#pragma once
// Shared pieces of the scene-button, hint-box, clip-overlay and found-item
// tests: a headless core in a temporary data folder, mouse frames through
// the core's input, and small glTF models written on the fly.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "Engine/Scene3D/GltfBuilder.h"
#include "Support/TestSupport.h"
#include "qvxcore/GltfReader.h"
#include "qvxcore/InputSystem.h"
#include "qvxcore/Log.h"
#include "qvxcore/Mesh.h"
#include "qvxgame/GameCore.h"
#include "qvxgame/MouseCursor.h"

namespace windowstest {

enum : unsigned { kLButtonDown = 0x0201, kLButtonUp = 0x0202 };

class WindowsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    qvxcore::ClearGltfCache();
    qvxcore::ClearRecentLogEntries();
    qvxcore::ClearRecordedDraws();
    mCore = std::make_unique<qvxgame::CGameCore>();
    mCursor = std::make_unique<qvxgame::CMouseCursor>(mCore.get());
  }
  void TearDown() override { qvxcore::ClearGltfCache(); }

  void Write(const std::string& name, const std::string& text) { testsupport::WriteFile(mDir / name, text); }
  // A file with one flat square sub-object per name, centred at (x, y, z).
  struct SQuad {
    const char* name;
    float x, y, z, half;
  };
  void WriteQuads(const std::string& file, std::initializer_list<SQuad> quads) {
    std::vector<gltftest::SNode> nodes;
    for (const SQuad& q : quads)
      nodes.push_back(
          {q.name,
           {gltftest::QuadXZ(-q.half, -q.half, q.half, q.half, 0)},
           {},
           "\"translation\":[" + std::to_string(q.x) + "," + std::to_string(q.y) + "," + std::to_string(q.z) + "]"});
    Write(file, gltftest::Build(nodes));
  }

  // One frame of the mouse: the pointer at a layout point, then the left
  // button's messages of the frame.
  void Frame(float x, float z, bool down = false, bool up = false) {
    qvxcore::CInputSystem* input = mCore->GetInput();
    if (down) input->InputWindowProc(nullptr, kLButtonDown, 0, 0);
    if (up) input->InputWindowProc(nullptr, kLButtonUp, 0, 0);
    input->Update(0.0f);
    mCursor->SetPosition2D(qvxmath::Vec3(x, z, 0.0f), 0);
  }

  static bool Logged(const std::wstring& text) { return qvxcore::LogContains(qvxcore::ELogLevel::Error, text); }

  testsupport::CTempDir mDir{"ui18"};
  testsupport::CCurrentDirGuard mCwd{mDir.Path()};
  std::unique_ptr<qvxgame::CGameCore> mCore;
  std::unique_ptr<qvxgame::CMouseCursor> mCursor;
};

}  // namespace windowstest
