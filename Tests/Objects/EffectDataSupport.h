/*
 * Builds the small model and animation files that the effect tests load and gives a test the
 * helpers to feed an effect its XML, step it and read back what it drew or logged. SetUp writes
 * both files, seeds the generator and makes the game core, then empties the log and the recorded
 * draws, so a test body sees only its own. Quad, Strip and At shape the nodes of the model file,
 * while AnimationSet puts its glTF text together by hand. The log, the draws and the model cache
 * are shared by the whole process, so what a test leaves there would reach the next one.
 */
#pragma once
// A small data tree for the effect classes made on a game core: one model
// file of named quads (with a point cloud, a tall ripple strip and a flat
// one), an animation set under Data/Animation, a seeded generator, and
// Properties elements made from text.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "Engine/Scene3D/GltfBuilder.h"
#include "Support/TestSupport.h"
#include "TiXml/TiXml.h"
#include "qvxcore/GltfReader.h"
#include "qvxcore/Log.h"
#include "qvxcore/Mesh.h"
#include "qvxcore/Random.h"
#include "qvxgame/GameCore.h"

namespace effecttest {

// The quad lies in the plane y = 0 with its middle at the origin, w along x and h along z, so
// Quad(8, 8) runs from -4 to 4 both ways. Its two triangles share the diagonal from corner 0 to
// corner 2.
inline gltftest::SPrim Quad(float w, float h) {
  gltftest::SPrim p;
  p.positions = {-w / 2, 0, -h / 2, w / 2, 0, -h / 2, w / 2, 0, h / 2, -w / 2, 0, h / 2};
  p.indices = {0, 1, 2, 0, 2, 3};
  return p;
}

// The vertices stay about the origin and the place goes into the node's translation, written as a
// piece of JSON. An effect that reads only the vertices would therefore find every model at the
// origin.
inline gltftest::SNode At(const char* name, gltftest::SPrim prim, float x, float y, float z) {
  return gltftest::SNode{
      name,
      {prim},
      {},
      "\"translation\":[" + std::to_string(x) + "," + std::to_string(y) + "," + std::to_string(z) + "]"};
}

// A strip of 2 x (rows + 1) vertices from z 0 down to z -height.
inline gltftest::SPrim Strip(float width, float height, int rows) {
  // rows must be at least 1, since it is the divisor below. Strip(40, 100, 5) gives 12 vertices,
  // two at each of z 0, -20, -40, -60, -80 and -100.
  gltftest::SPrim p;
  for (int r = 0; r <= rows; ++r) {
    const float z = -height * static_cast<float>(r) / static_cast<float>(rows);
    p.positions.insert(p.positions.end(), {-width / 2, 0, z, width / 2, 0, z});
  }
  for (int r = 0; r < rows; ++r) {
    // a is the left vertex of row r, a + 1 the right one, and a + 2 and a + 3 are the pair of the
    // next row. Row 1 has a = 2 and gives the triangles 2, 3, 5 and 2, 5, 4.
    const uint32_t a = static_cast<uint32_t>(2 * r);
    p.indices.insert(p.indices.end(), {a, a + 1, a + 3, a, a + 3, a + 2});
  }
  return p;
}

// An animation set: the models "Bird", "Cat" and "Dog" (quads), each with
// an animation of its own name moving it up by 10 (1, 2 and 0.5 s long);
// "Bird" also has "Flap".
inline std::string AnimationSet() {
  std::string bin, views, accessors, anims;
  int count = 0;
  // Each call adds one buffer view and one accessor with the same index and returns that index, so
  // count serves for both lists and also decides on the comma. n counts elements, not floats: the
  // 12 floats of four VEC3 positions are passed as 4.
  auto add = [&](const std::vector<float>& v, const char* type, int n, const std::string& extra) {
    const size_t offset = bin.size();
    bin.append(reinterpret_cast<const char*>(v.data()), v.size() * 4);
    views += std::string(count ? "," : "") + "{\"buffer\":0,\"byteOffset\":" + std::to_string(offset) +
             ",\"byteLength\":" + std::to_string(v.size() * 4) + "}";
    accessors += std::string(count ? "," : "") + "{\"bufferView\":" + std::to_string(count) +
                 ",\"componentType\":5126,\"count\":" + std::to_string(n) + ",\"type\":\"" + type + "\"" + extra + "}";
    return count++;
  };
  // The positions have to be added first, because the mesh in the text below names accessor 0 as
  // its POSITION. glTF also asks for min and max on that accessor.
  add({-5, 0, -5, 5, 0, -5, 5, 0, 5, -5, 0, 5}, "VEC3", 4, ",\"min\":[-5,0,-5],\"max\":[5,0,5]");
  // Two keys, at 0 and at length, move the node from z 0 to z 10. The sampler names no
  // interpolation, so glTF's default, linear, applies: "Cat" is at z 5 after one second.
  auto anim = [&](const char* name, float length, int node) {
    const int in = add({0, length}, "SCALAR", 2, "");
    const int out = add({0, 0, 0, 0, 0, 10}, "VEC3", 2, "");
    anims += std::string(anims.empty() ? "" : ",") + "{\"name\":\"" + name +
             "\",\"samplers\":[{\"input\":" + std::to_string(in) + ",\"output\":" + std::to_string(out) +
             "}],\"channels\":[{\"sampler\":0,\"target\":{\"node\":" + std::to_string(node) +
             ",\"path\":\"translation\"}}]}";
  };
  // The last argument is an index into the nodes array written below: 0 is "Bird", 1 "Cat" and 2
  // "Dog". "Flap" therefore moves the same node as "Bird".
  anim("Bird", 1, 0);
  anim("Flap", 0.5f, 0);
  anim("Cat", 2, 1);
  anim("Dog", 0.5f, 2);
  // The text is joined only after the last add, when bin has its final size. byteLength is the
  // size before Base64: 48 bytes of positions and 32 for each of the four animations, 176 in all.
  return "{\"asset\":{\"version\":\"2.0\"},\"scene\":0,\"scenes\":[{\"nodes\":[0,1,2]}],"
         "\"nodes\":[{\"name\":\"Bird\",\"mesh\":0},{\"name\":\"Cat\",\"mesh\":0},{\"name\":\"Dog\",\"mesh\":0}],"
         "\"meshes\":[{\"primitives\":[{\"attributes\":{\"POSITION\":0}}]}],\"accessors\":[" +
         accessors + "],\"bufferViews\":[" + views + "],\"animations\":[" + anims +
         "],\"buffers\":[{\"byteLength\":" + std::to_string(bin.size()) +
         ",\"uri\":\"data:application/octet-stream;base64," + gltftest::Base64(bin) + "\"}]}";
}

class EffectTest : public ::testing::Test {
 protected:
  void SetUp() override {
    using gltftest::SNode;
    gltftest::SPrim points;
    // Mode 0 is POINTS in glTF, so these four positions need no indices.
    points.mode = 0;
    points.positions = {-100, 0, 10, 0, 0, 20, 100, 0, 30, 200, 0, 40};
    std::vector<SNode> nodes = {
        At("S_Glint", Quad(8, 8), 50, 7, 60),        SNode{"P_Points", {points}, {}, ""},
        At("S_Lamp", Quad(20, 40), 30, 5, 40),       At("S_Ray", Quad(100, 200), -200, 4, 0),
        At("S_Bolt1", Quad(10, 60), 0, 6, 0),        At("S_Bolt2", Quad(10, 60), 20, 6, 0),
        At("S_Bolt3", Quad(10, 60), 40, 6, 0),       At("S_Bolt4", Quad(10, 60), 60, 6, 0),
        At("S_Glow", Quad(80, 80), 20, 5, 0),        At("S_MorphA", Quad(30, 30), 100, 3, 100),
        At("S_MorphB", Quad(30, 30), 0, 3, 0),       At("S_Water", Quad(300, 100), 0, 1, -200),
        At("S_Refl", Strip(40, 100, 5), 0, 2, -300), At("S_Flat", Quad(40, 0), 0, 2, -300),
        At("S_Float", Quad(20, 20), 10, 3, -250),    At("S_bush_5", Quad(40, 40), -300, 3, -200),
        At("S_bush", Quad(40, 40), -300, 3, -200),   At("S_Still", Quad(10, 10), 0, 3, 0)};
    testsupport::WriteFile(mDir / "fx.qvxm", gltftest::Build(nodes));
    testsupport::WriteFile(mDir / "Data/Animation/pets.qvxm", AnimationSet());
    // With a fixed seed the random choices repeat from run to run, which the tests that count
    // random events rely on.
    qvxcore::SRand(4321);
    mCore = std::make_unique<qvxgame::CGameCore>();
    // Emptied after the core is made, so that nothing its construction logs or draws is counted as
    // the test's.
    qvxcore::ClearRecentLogEntries();
    qvxcore::ClearRecordedDraws();
  }
  void TearDown() override {
    mCore.reset();
    qvxcore::ClearGltfCache();
    qvxcore::ClearRecordedDraws();
  }

  // A Properties element with these attributes and children.
  const TiXmlElement* Props(const std::string& attributes, const std::string& children = "") {
    // The returned element belongs to its document, so the document is kept in mDocs until the
    // fixture is gone. When the vector grows only the pointers move, and elements handed out
    // earlier stay valid.
    mDocs.push_back(std::make_unique<TiXmlDocument>());
    mDocs.back()->Parse("<Properties " + attributes + ">" + children + "</Properties>");
    return mDocs.back()->RootElement();
  }
  static bool Logged(const std::wstring& text) { return qvxcore::LogContains(qvxcore::ELogLevel::Error, text); }
  // The alphas of the recorded draws "object" asked for, in order.
  static std::vector<float> DrawAlphas(const void* object) {
    std::vector<float> out;
    for (const auto& d : qvxcore::GetRecordedDraws())
      if (d.object == object) out.push_back(d.alpha);
    return out;
  }
  template <class E>
  static void Run(E& effect, float seconds, float dt) {
    // The half rounds to the nearest whole number of steps, so a quotient just below 20 still
    // gives 20 updates.
    const int steps = static_cast<int>(seconds / dt + 0.5f);
    for (int i = 0; i < steps; ++i) effect.Update(dt, nullptr);
  }

  // The order of these members matters: mCwd needs the path of mDir when it is built, and being
  // destroyed in reverse order it is gone before the folder object is.
  testsupport::CTempDir mDir{"effects"};
  testsupport::CCurrentDirGuard mCwd{mDir.Path()};
  std::unique_ptr<qvxgame::CGameCore> mCore;
  std::vector<std::unique_ptr<TiXmlDocument>> mDocs;
};

}  // namespace effecttest
