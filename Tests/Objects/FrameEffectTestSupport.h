#pragma once
// A small data tree for the frame effects (frame animation, loops and
// flip-book): a model file of numbered frame quads, a click-mesh file, frame
// textures, and a render system on the recording device.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "Engine/Render/RenderTestSupport.h"
#include "Engine/Scene3D/GltfBuilder.h"
#include "Support/TestSupport.h"
#include "TiXml/TiXml.h"
#include "qvxcore/GltfReader.h"
#include "qvxcore/Log.h"
#include "qvxcore/Mesh.h"
#include "qvxcore/Random.h"

namespace effecttest {

inline std::string Two(int i) { return (i < 10 ? "0" : "") + std::to_string(i); }

class EffectData : public ::testing::Test {
 protected:
  void SetUp() override {
    qvxcore::ClearRecordedDraws();
    qvxcore::SRand(11);
    std::vector<gltftest::SNode> models, clicks;
    // F01..F12 frames, side by side; "Single" one quad; "Screen" the flip-book's model.
    for (int i = 1; i <= 12; ++i) {
      gltftest::SNode n{"F" + Two(i), {gltftest::QuadXZ(-10, -10, 10, 10, 0)}, {}, ""};
      n.prims[0].texture = "frame.png";
      models.push_back(n);
      clicks.push_back({"H" + Two(i), {gltftest::QuadXZ(-10 + 40.0f * i, -10, 10 + 40.0f * i, 10, 0)}, {}, ""});
    }
    models.push_back({"Single", {gltftest::QuadXZ(-5, -5, 5, 5, 0)}, {}, "\"translation\":[30,0,40]"});
    models.push_back({"Screen", {gltftest::QuadXZ(-50, -50, 50, 50, 0)}, {}, ""});
    testsupport::WriteFile(dir / "Data/Models/fx.qvxm", gltftest::Build(models));
    testsupport::WriteFile(dir / "Data/Models/fx.qvxt", gltftest::Build(clicks));
    std::filesystem::create_directories(dir / "Data/Tex");
    for (int i : {1, 2, 5})
      rendertest::WriteImage("Data/Tex/screen" + Two(i) + ".png", 4, 4, rendertest::Solid(4, 4, 50 * i, 0, 0, 255));
    rec = std::make_unique<rendertest::SRecording>();
  }
  void TearDown() override {
    rec.reset();
    qvxcore::ClearGltfCache();
    qvxcore::ClearRecordedDraws();
  }
  // The Properties element of an effect-list entry, parsed from text.
  const TiXmlElement* Props(const std::string& xml) {
    docs.push_back(std::make_unique<TiXmlDocument>());
    EXPECT_TRUE(docs.back()->Parse(xml)) << xml;
    return docs.back()->RootElement();
  }
  // Names of the meshes drawn since the last call.
  std::vector<std::wstring> Drawn() {
    std::vector<std::wstring> out;
    for (const auto& d : qvxcore::GetRecordedDraws()) out.push_back(d.mesh ? d.mesh->GetName() : L"");
    qvxcore::ClearRecordedDraws();
    return out;
  }

  testsupport::CTempDir dir{"effects"};
  testsupport::CCurrentDirGuard cwd{dir.Path()};
  std::unique_ptr<rendertest::SRecording> rec;
  std::vector<std::unique_ptr<TiXmlDocument>> docs;
  const std::wstring kModels = L"Data\\Models\\fx.qvxm";
};

}  // namespace effecttest
