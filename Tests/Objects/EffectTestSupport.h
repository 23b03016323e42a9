#pragma once
// A render system on the recording device, a model file of small quads and
// the render settings the effect classes bind, in a temporary data folder.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "Engine/Render/RenderTestSupport.h"
#include "Engine/Scene3D/GltfBuilder.h"
#include "Support/TestSupport.h"
#include "TiXml/TiXml.h"
#include "qvxcore/GltfReader.h"
#include "qvxcore/Log.h"
#include "qvxcore/Random.h"

namespace fxtest {

// A quad node in the x-z plane from (x0, z0) to (x1, z1), placed at (tx, ty, tz).
inline gltftest::SNode Quad(const char* name, float x0, float z0, float x1, float z1, float tx = 0, float ty = 0,
                            float tz = 0) {
  return gltftest::SNode{
      name,
      {gltftest::QuadXZ(x0, z0, x1, z1, 0)},
      {},
      "\"translation\":[" + std::to_string(tx) + "," + std::to_string(ty) + "," + std::to_string(tz) + "]"};
}

class EffectTest : public ::testing::Test {
 protected:
  void SetUp() override {
    testsupport::WriteFile(mDir / "BaseSetings.xml",
                           "<Setings>"
                           "<Seting Name=\"MT_FIRE\"><State Name=\"LIGHTING\" Value=\"FALSE\"/></Seting>"
                           "<Seting Name=\"MT_STRUYA\"><State Name=\"LIGHTING\" Value=\"FALSE\"/></Seting>"
                           "<Seting Name=\"MT_PARTICLE\"><State Name=\"LIGHTING\" Value=\"FALSE\"/></Seting>"
                           "<Seting Name=\"MT_PARTICLE_OVERLAY\"><State Name=\"LIGHTING\" Value=\"FALSE\"/></Seting>"
                           "<Seting Name=\"MT_CLOUD\"><State Name=\"LIGHTING\" Value=\"FALSE\"/></Seting>"
                           "</Setings>");
    mRec.render.LoadSetingsFromXml(L"BaseSetings.xml");
    qvxcore::SRand(7);
    qvxcore::ClearRecentLogEntries();
  }
  void TearDown() override { qvxcore::ClearGltfCache(); }

  void WriteModels(const std::vector<gltftest::SNode>& nodes, const std::string& file = "fx.qvxm") {
    testsupport::WriteFile(mDir / file, gltftest::Build(nodes));
    qvxcore::ClearGltfCache();
  }
  // The Properties element of an effect-list entry written as XML text.
  const TiXmlElement* Props(const std::string& xml) {
    mDocs.push_back(std::make_unique<TiXmlDocument>());
    EXPECT_TRUE(mDocs.back()->Parse(xml));
    return mDocs.back()->RootElement();
  }
  static bool Logged(const std::wstring& text) { return qvxcore::LogContains(qvxcore::ELogLevel::Error, text); }

  testsupport::CTempDir mDir{"fx"};
  testsupport::CCurrentDirGuard mCwd{mDir.Path()};
  rendertest::SRecording mRec;
  std::vector<std::unique_ptr<TiXmlDocument>> mDocs;
};

}  // namespace fxtest
