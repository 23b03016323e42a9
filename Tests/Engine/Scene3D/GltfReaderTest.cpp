/*
 * Feeds glTF data to ParseGltf and LoadGltfFile and checks the resulting scene: global transforms,
 * materials, meshes and which input is refused. Nodes are described as SNode values, Build turns
 * them into JSON and Bytes into raw input; JSON written by hand serves where a particular
 * structure or damage is wanted. ParseGltf works on bytes and answers with a bool and an error
 * text, while LoadGltfFile reads from disk and answers with a pointer, null on failure, and the
 * log.
 */
#include <gtest/gtest.h>

#include "GltfBuilder.h"
#include "Support/TestSupport.h"
#include "qvxcore/GltfReader.h"
#include "qvxcore/Log.h"

using namespace gltftest;
using qvxcore::CGltfScene;

namespace {
// The order of the returned nodes matters: Group names its child by index 1, the place of B_Lamp,
// and Build lists the first node as the scene's root.
std::vector<SNode> ParentChild() {
  SNode parent{"Group", {}, {1}, "\"translation\":[100,0,50]"};
  SNode child{"B_Lamp", {QuadXZ(-10, -10, 10, 10, 5)}, {}, "\"translation\":[1,2,3],\"scale\":[2,2,2]"};
  child.prims[0].texture = "lamp.png";
  child.prims[0].renderSetting = "MT_ALPHA";
  return {parent, child};
}
}  // namespace

TEST(GltfReader, NamedNodesKeepTheirGlobalTransformAndMaterial) {
  CGltfScene scene;
  std::string err;
  ASSERT_TRUE(qvxcore::ParseGltf(Bytes(Build(ParentChild())), "", scene, err)) << err;
  ASSERT_EQ(scene.nodes.size(), 2u);
  const int lamp = scene.FindNode(L"b_lamp");  // case-blind fallback
  ASSERT_EQ(lamp, 1);
  qvxcore::CMesh mesh;
  ASSERT_TRUE(scene.BuildNodeMesh(lamp, mesh));
  // Points are row vectors, so the translation sits in elements 12 to 14: 1 + 100 = 101, 2 + 0 = 2
  // and 3 + 50 = 53. The child's scale must not reach its own translation; otherwise x would be 2
  // + 100 = 102.
  const auto& m = mesh.GetTransform();
  // Child scale 2, child translation (1,2,3) then the parent's (100,0,50).
  EXPECT_FLOAT_EQ(m[0], 2.0f);
  EXPECT_FLOAT_EQ(m[12], 101.0f);
  EXPECT_FLOAT_EQ(m[13], 2.0f);
  EXPECT_FLOAT_EQ(m[14], 53.0f);
  ASSERT_EQ(mesh.GetCountParts(), 1u);
  EXPECT_EQ(mesh.Parts()[0].texture, L"lamp.png");
  EXPECT_EQ(mesh.Parts()[0].renderSetting, L"MT_ALPHA");
  EXPECT_EQ(mesh.GetCountTriangles(), 2u);
  EXPECT_FALSE(scene.BuildNodeMesh(0, mesh));  // the group has no mesh
}

TEST(GltfReader, RotationQuaternionTurnsRowVectors) {
  // 90 degrees about y: (x, y, z, w) = (0, sin45, 0, cos45); x goes to -z.
  SNode n{"R", {QuadXZ(0, 0, 1, 1, 0)}, {}, "\"rotation\":[0,0.70710678,0,0.70710678]"};
  CGltfScene scene;
  std::string err;
  ASSERT_TRUE(qvxcore::ParseGltf(Bytes(Build({n})), "", scene, err));
  // The x axis alone shows the direction of the turn: a transposed matrix would send it to +z
  // instead of -z.
  const float in[3] = {1, 0, 0};
  float out[3];
  qvxcore::TransformPoint(scene.nodes[0].global, in, out);
  EXPECT_NEAR(out[0], 0.0f, 1e-5f);
  EXPECT_NEAR(out[2], -1.0f, 1e-5f);
}

TEST(GltfReader, BadInputFailsOrSkipsWithoutCrashing) {
  SNode good{"A", {QuadXZ(0, 0, 1, 1, 0)}, {}, ""};
  std::string json = Build({good});
  struct SCase {
    const char* what;
    std::string text;
    bool parses;
  };
  std::string badIndex = json;
  // An index accessor pointing past the vertices drops the primitive.
  SNode wrong{"A", {QuadXZ(0, 0, 1, 1, 0)}, {}, ""};
  // The quad has vertices 0 to 3, so 7 points past the end.
  wrong.prims[0].indices = {0, 1, 7};
  // Text that is not a whole glTF fails to parse, while bad references inside a well-formed one
  // are only skipped. The header row gives its length of 12 because the literal contains zero
  // bytes, where a plain conversion would stop. In the last row a and b are each other's child,
  // and c lists itself, an index past the end and a negative one.
  const SCase cases[] = {
      {"empty", "", false},
      {"garbage", "\x01\x02not json", false},
      {"truncated", json.substr(0, json.size() / 2), false},
      {"no asset", "{\"nodes\":[]}", false},
      {"binary header only", std::string("glTF\x02\0\0\0\x0c\0\0\0", 12), false},
      {"index out of range", Build({wrong}), true},
      {"child cycle",
       "{\"asset\":{\"version\":\"2.0\"},\"nodes\":[{\"name\":\"a\",\"children\":[1]},"
       "{\"name\":\"b\",\"children\":[0]},{\"name\":\"c\",\"children\":[2,99,-1]}]}",
       true},
  };
  for (const SCase& c : cases) {
    CGltfScene scene;
    std::string err;
    EXPECT_EQ(qvxcore::ParseGltf(Bytes(c.text), "", scene, err), c.parses) << c.what;
    // This runs after failed parses too: whatever is left in the scene may not hold an index past
    // its part's vertices.
    for (const auto& mesh : scene.meshes)
      for (const auto& part : mesh.parts)
        for (uint32_t i : part.indices) EXPECT_LT(i, part.vertices.size()) << c.what;
  }
}

TEST(GltfReader, ExternalBuffersStayInsideTheData) {
  testsupport::CTempDir dir("gltf");
  testsupport::CCurrentDirGuard cwd(dir.Path());
  // 48 bytes, the byteLength that both JSON texts below declare.
  std::string secret(48, '\x01');
  testsupport::WriteFile(dir / "secret.bin", secret);
  const std::string json =
      "{\"asset\":{\"version\":\"2.0\"},\"buffers\":[{\"byteLength\":48,\"uri\":\"../secret.bin\"}],"
      "\"nodes\":[{\"name\":\"a\"}]}";
  testsupport::WriteFile(dir / "Data/Models/climb.qvxm", json);
  const int before = qvxcore::GetLogCount(qvxcore::ELogLevel::Error);
  // The file loader has no error text to hand back, so a refusal shows as a null pointer and a new
  // error in the log.
  EXPECT_EQ(qvxcore::LoadGltfFile(L"Data\\Models\\climb.qvxm", 4), nullptr);
  EXPECT_GT(qvxcore::GetLogCount(qvxcore::ELogLevel::Error), before);
  // The same buffer next to the model is read.
  testsupport::WriteFile(dir / "Data/Models/near.bin", secret);
  const std::string ok =
      "{\"asset\":{\"version\":\"2.0\"},\"buffers\":[{\"byteLength\":48,\"uri\":\"near.bin\"}],"
      "\"nodes\":[{\"name\":\"a\"}]}";
  testsupport::WriteFile(dir / "Data/Models/near.qvxm", ok);
  EXPECT_NE(qvxcore::LoadGltfFile(L"Data\\Models\\near.qvxm", 4), nullptr);
}

TEST(GltfReader, BinaryContainerParses) {
  // A minimal GLB: header + JSON chunk (the buffer stays a data URI).
  std::string json = Build({SNode{"Bin", {QuadXZ(0, 0, 2, 2, 1)}, {}, ""}});
  while (json.size() % 4) json.push_back(' ');
  // The padding above has to be done before this point, because both lengths written below count
  // the padded text.
  std::string glb = "glTF";
  // Writes the low byte first on any machine, as the container requires: 2 becomes 02 00 00 00.
  auto put32 = [&](uint32_t v) {
    for (int i = 0; i < 4; ++i) glb.push_back(char((v >> (8 * i)) & 0xFF));
  };
  put32(2);
  // The total covers the whole file: 12 bytes of file header, 8 of chunk header and the JSON
  // itself.
  put32(static_cast<uint32_t>(12 + 8 + json.size()));
  put32(static_cast<uint32_t>(json.size()));
  // The chunk type: written low byte first, these are the letters J, S, O, N.
  put32(0x4E4F534A);
  glb += json;
  CGltfScene scene;
  std::string err;
  ASSERT_TRUE(qvxcore::ParseGltf(Bytes(glb), "", scene, err)) << err;
  EXPECT_EQ(scene.FindNode(L"Bin"), 0);
}
