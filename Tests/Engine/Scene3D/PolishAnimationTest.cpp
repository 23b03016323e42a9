// Model animations: glTF channels read from a file and played on the
// sub-objects of a model, checked by the transforms the draws carry.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "GltfBuilder.h"
#include "Support/TestSupport.h"
#include "qvxcore/GltfReader.h"
#include "qvxcore/Mesh.h"
#include "qvxgame/AnimModelManager.h"
#include "qvxgame/ModelAnimation3D.h"

namespace {

// A buffer of floats and the accessors over it, then the JSON around them.
class CAnimGltf {
 public:
  int Floats(const std::vector<float>& v, const char* type) {
    const size_t offset = mBin.size();
    mBin.append(reinterpret_cast<const char*>(v.data()), v.size() * 4);
    const int comps = std::string(type) == "VEC4" ? 4 : std::string(type) == "VEC3" ? 3 : 1;
    Add(mViews, "{\"buffer\":0,\"byteOffset\":" + std::to_string(offset) +
                    ",\"byteLength\":" + std::to_string(v.size() * 4) + "}");
    Add(mAccessors, "{\"bufferView\":" + std::to_string(mViewCount++) + ",\"componentType\":5126,\"count\":" +
                        std::to_string(v.size() / comps) + ",\"type\":\"" + type + "\"}");
    return mAccessorCount++;
  }
  // One sampler and one channel in an animation of its own name (a name
  // given again adds to that animation).
  void Channel(const std::string& anim, int node, const std::string& path, const std::string& interp,
               const std::vector<float>& times, const std::vector<float>& values) {
    const int in = Floats(times, "SCALAR");
    const int out = Floats(values, path == "rotation" ? "VEC4" : "VEC3");
    SAnim& a = mAnims[anim];
    Add(a.samplers, "{\"input\":" + std::to_string(in) + ",\"output\":" + std::to_string(out) +
                        ",\"interpolation\":\"" + interp + "\"}");
    Add(a.channels, "{\"sampler\":" + std::to_string(a.count++) + ",\"target\":{\"node\":" + std::to_string(node) +
                        ",\"path\":\"" + path + "\"}}");
  }
  std::string Json() {
    // Door (root, at x 10) holds Leaf (a quad, at z 5); Base is a second
    // model of the file.
    const int pos = Floats({-1, 0, -1, 1, 0, -1, 1, 0, 1, -1, 0, 1}, "VEC3");
    std::string anims;
    for (const auto& [name, a] : mAnims)
      Add(anims, "{\"name\":\"" + name + "\",\"samplers\":[" + a.samplers + "],\"channels\":[" + a.channels + "]}");
    return "{\"asset\":{\"version\":\"2.0\"},\"scene\":0,\"scenes\":[{\"nodes\":[0,2]}],"
           "\"nodes\":[{\"name\":\"Door\",\"translation\":[10,0,0],\"children\":[1]},"
           "{\"name\":\"Leaf\",\"translation\":[0,0,5],\"mesh\":0},"
           "{\"name\":\"Base\",\"matrix\":[1,0,0,0,0,1,0,0,0,0,1,0,0,0,0,1],\"mesh\":0}],"
           "\"meshes\":[{\"primitives\":[{\"attributes\":{\"POSITION\":" +
           std::to_string(pos) +
           "}}]}],"
           "\"accessors\":[" +
           mAccessors + "],\"bufferViews\":[" + mViews +
           "],"
           "\"buffers\":[{\"byteLength\":" +
           std::to_string(mBin.size()) + ",\"uri\":\"data:application/octet-stream;base64," + gltftest::Base64(mBin) +
           "\"}]" + (anims.empty() ? std::string() : ",\"animations\":[" + anims + "]") + "}";
  }

 private:
  struct SAnim {
    std::string samplers, channels;
    int count = 0;
  };
  static void Add(std::string& list, const std::string& item) { list += (list.empty() ? "" : ",") + item; }
  std::string mBin, mViews, mAccessors;
  int mViewCount = 0, mAccessorCount = 0;
  std::map<std::string, SAnim> mAnims;
};

constexpr float kS = 0.70710678f;  // sin 45 degrees

class PolishAnimation : public ::testing::Test {
 protected:
  void SetUp() override {
    qvxcore::ClearRecordedDraws();
    CAnimGltf g;
    g.Channel("Open", 1, "translation", "LINEAR", {0, 1, 2}, {0, 0, 5, 0, 0, 15, 0, 0, 25});
    g.Channel("Open", 1, "rotation", "STEP", {0, 1}, {0, 0, 0, 1, 0, 0, kS, kS});
    g.Channel("Lift", 0, "translation", "LINEAR", {0, 2}, {10, 0, 0, 10, 0, 100});
    g.Channel("Grow", 1, "scale", "CUBICSPLINE", {0, 1}, {0, 0, 0, 1, 1, 1, 0, 0, 0, 0, 0, 0, 3, 3, 3, 0, 0, 0});
    const float nan = std::numeric_limits<float>::quiet_NaN();
    g.Channel("Broken", 1, "translation", "LINEAR", {0, nan}, {0, 0, 0, 1, 1, 1});
    g.Channel("Broken", 1, "translation", "LINEAR", {0, 1, 2}, {0, 0, 0, 1, 1, 1});  // 3 times, 2 values
    g.Channel("Broken", 1, "translation", "LINEAR", {2, 1}, {0, 0, 0, 1, 1, 1});     // times go back
    g.Channel("Broken", 2, "translation", "LINEAR", {0, 1}, {0, 0, 0, 1, 1, 1});     // a matrix node
    mJson = g.Json();
    testsupport::WriteFile(mDir / "Data/Animation/door.qvxm", mJson);
    ASSERT_EQ(mManager.Load(L"Data\\Animation\\door.qvxm"), 3);  // Door, Leaf, Base
  }
  void TearDown() override { qvxcore::ClearGltfCache(); }

  // The translation part of the matrix the leaf is drawn with.
  static void Drawn(const qvxgame::CModelAnimation3D& door, float out[3]) {
    const qvxcore::SMatrix m = door.GetPartTransform(0);
    out[0] = m[12];
    out[1] = m[13];
    out[2] = m[14];
  }

  testsupport::CTempDir mDir{"polish_anim"};
  testsupport::CCurrentDirGuard mCwd{mDir.Path()};
  qvxgame::CAnimModelManager mManager;
  std::string mJson;
};

}  // namespace

TEST_F(PolishAnimation, ReaderKeepsGoodChannelsAndRefusesDamagedOnes) {
  qvxcore::CGltfScene scene;
  std::string warn;
  ASSERT_TRUE(qvxcore::ParseGltf(gltftest::Bytes(mJson), "", scene, warn));
  const int open = scene.FindAnimation(L"open");
  ASSERT_GE(open, 0);
  EXPECT_EQ(scene.animations[size_t(open)].channels.size(), 2u);
  EXPECT_FLOAT_EQ(scene.animations[size_t(open)].duration, 2.0f);
  const int broken = scene.FindAnimation(L"Broken");
  ASSERT_GE(broken, 0);
  EXPECT_TRUE(scene.animations[size_t(broken)].channels.empty());
  EXPECT_NE(warn.find("not finite"), std::string::npos) << warn;
  EXPECT_NE(warn.find("3 key times but 2 values"), std::string::npos) << warn;
  EXPECT_NE(warn.find("matrix"), std::string::npos) << warn;
  EXPECT_NE(warn.find("cubic spline played as linear"), std::string::npos) << warn;
  EXPECT_EQ(scene.FindAnimation(L"Missing"), -1);
}

TEST_F(PolishAnimation, SamplingTable) {
  qvxcore::CGltfScene scene;
  std::string warn;
  ASSERT_TRUE(qvxcore::ParseGltf(gltftest::Bytes(mJson), "", scene, warn));
  const auto& open = scene.animations[size_t(scene.FindAnimation(L"Open"))];
  const qvxcore::SGltfChannel& move = open.channels[0];
  const qvxcore::SGltfChannel& turn = open.channels[1];
  const float nan = std::numeric_limits<float>::quiet_NaN();
  struct {
    float time, z, rotZ;
  } cases[] = {
      {-1.0f, 5, 0},                       // before the first key: the first
      {0.0f, 5, 0},        {0.5f, 10, 0},  // linear between keys; step holds the earlier key
      {0.999f, 14.99f, 0}, {1.0f, 15, kS}, {1.5f, 20, kS}, {9.0f, 25, kS},  // after the last: the last
      {nan, 5, 0},                                                          // not a number: time 0
  };
  for (const auto& c : cases) {
    float v[4];
    qvxcore::SampleChannel(move, c.time, v);
    EXPECT_NEAR(v[2], c.z, 1e-3f) << "time " << c.time;
    qvxcore::SampleChannel(turn, c.time, v);
    EXPECT_NEAR(v[2], c.rotZ, 1e-5f) << "time " << c.time;
  }
  // A rotation halfway between two keys is the normalised middle one.
  qvxcore::SGltfChannel slerp = turn;
  slerp.interpolation = qvxcore::EGltfInterpolation::Linear;
  float q[4];
  qvxcore::SampleChannel(slerp, 0.5f, q);
  EXPECT_NEAR(q[2], std::sin(3.14159265f / 8), 1e-4f);
  EXPECT_NEAR(q[3], std::cos(3.14159265f / 8), 1e-4f);
}

TEST_F(PolishAnimation, PlayMovesTheSubObjectsItDraws) {
  qvxgame::CModelAnimation3D door;
  door.SetManager(&mManager);
  ASSERT_NE(door.LoadAnimation(L"Door", 3, 2), 0);
  float p[3];
  Drawn(door, p);  // at rest: the door at x 10, the leaf 5 above it
  EXPECT_FLOAT_EQ(p[0], 10.0f);
  EXPECT_FLOAT_EQ(p[2], 5.0f);

  ASSERT_EQ(door.Play(L"Open", true, false, 0, nullptr, nullptr), 1);
  door.Update(0.5f, nullptr);
  Drawn(door, p);
  EXPECT_NEAR(p[2], 10.0f, 1e-4f);
  door.Update(1.0f, nullptr);  // 1.5 s: the step rotation has turned the leaf
  qvxcore::SMatrix leaf;
  ASSERT_TRUE(door.GetNodeTransform(L"leaf", leaf));
  EXPECT_NEAR(leaf[14], 20.0f, 1e-4f);
  EXPECT_NEAR(leaf[0], 0.0f, 1e-5f);  // 90 degrees about z: x goes to y
  EXPECT_NEAR(leaf[1], 1.0f, 1e-5f);

  // The draw carries the animated transform under the object's own.
  qvxcore::ClearRecordedDraws();
  door.SetPosition3D(100, 0, 0);
  door.UpdateTempMatrix();
  door.Render();
  ASSERT_EQ(qvxcore::GetRecordedDraws().size(), 1u);
  EXPECT_NEAR(qvxcore::GetRecordedDraws()[0].transform[12], 100.0f, 1e-3f);
  EXPECT_NEAR(qvxcore::GetRecordedDraws()[0].transform[14], 20.0f, 1e-3f);

  // Played once: it ends on its last pose.
  door.Update(5.0f, nullptr);
  EXPECT_FALSE(door.IsPlay());
  EXPECT_FLOAT_EQ(door.GetAnimationTime(), 2.0f);
  Drawn(door, p);
  EXPECT_NEAR(p[2], 25.0f, 1e-3f);

  // Stop: back to the rest pose.
  door.Stop(0);
  Drawn(door, p);
  EXPECT_NEAR(p[2], 5.0f, 1e-4f);
}

TEST_F(PolishAnimation, LoopReverseStartAndTheRootsOwnAnimation) {
  qvxgame::CModelAnimation3D door;
  door.SetManager(&mManager);
  ASSERT_NE(door.LoadAnimation(L"Door", 0, 0), 0);
  ASSERT_EQ(door.PlayLoop(L"Open", true, false, 0.25f, nullptr, nullptr), 1);
  door.Update(2.0f, nullptr);  // 2.25 s wraps to 0.25 s
  EXPECT_TRUE(door.IsPlay());
  EXPECT_NEAR(door.GetAnimationTime(), 0.25f, 1e-5f);
  float p[3];
  Drawn(door, p);
  EXPECT_NEAR(p[2], 7.5f, 1e-3f);
  // An empty name lets the loop end at its end.
  door.Play(L"", false, false, 0, nullptr, nullptr);
  door.Update(10.0f, nullptr);
  EXPECT_FALSE(door.IsPlay());

  // Backwards from the end.
  ASSERT_EQ(door.Play(L"Open", true, true, 0, nullptr, nullptr), 1);
  door.Update(0.5f, nullptr);
  Drawn(door, p);
  EXPECT_NEAR(p[2], 20.0f, 1e-3f);

  // The root's animation moves the model from where the object stands.
  ASSERT_EQ(door.Play(L"Lift", true, false, 0, nullptr, nullptr), 1);
  door.SetPosition3D(-50, 0, 0);
  door.UpdateTempMatrix();
  door.Update(1.0f, nullptr);
  Drawn(door, p);
  EXPECT_NEAR(p[0], -50.0f, 1e-3f);
  EXPECT_NEAR(p[2], 55.0f, 1e-3f);  // 50 up, the leaf 5 above
}

TEST_F(PolishAnimation, BadAsksAreSafe) {
  qvxgame::CModelAnimation3D door;
  door.SetManager(&mManager);
  EXPECT_EQ(door.Play(L"Open", true, false, 0, nullptr, nullptr), 0);  // nothing loaded
  EXPECT_EQ(door.LoadAnimation(L"Window", 0, 0), 0);
  ASSERT_NE(door.LoadAnimation(L"Door", 0, 0), 0);
  EXPECT_EQ(door.Play(L"Dance", true, false, 0, nullptr, nullptr), 0);
  EXPECT_FALSE(door.IsPlay());
  // A start that is not a number begins at 0; dt that is not a number or
  // negative does not move time.
  const float nan = std::numeric_limits<float>::quiet_NaN();
  ASSERT_EQ(door.PlayLoop(L"Open", true, false, nan, nullptr, nullptr), 1);
  EXPECT_FLOAT_EQ(door.GetAnimationTime(), 0.0f);
  door.Update(nan, nullptr);
  door.Update(-3.0f, nullptr);
  door.Update(std::numeric_limits<float>::infinity(), nullptr);
  EXPECT_FLOAT_EQ(door.GetAnimationTime(), 0.0f);
  // An animation with no playable channel plays as the rest pose.
  ASSERT_EQ(door.Play(L"Broken", true, false, 0, nullptr, nullptr), 1);
  door.Update(0.5f, nullptr);
  float p[3];
  Drawn(door, p);
  EXPECT_FLOAT_EQ(p[2], 5.0f);
  EXPECT_FALSE(door.IsPlay());
  // The cubic spline plays through its key values.
  ASSERT_EQ(door.Play(L"Grow", true, false, 0, nullptr, nullptr), 1);
  door.Update(0.5f, nullptr);
  qvxcore::SMatrix leaf;
  ASSERT_TRUE(door.GetNodeTransform(L"Leaf", leaf));
  EXPECT_NEAR(leaf[0], 2.0f, 1e-4f);
  // The bounds stay the rest pose's, the leaf's quad 5 above the root.
  qvxmath::Vec3 lo, hi;
  ASSERT_TRUE(door.GetAABBox(lo, hi));
  EXPECT_FLOAT_EQ(lo.z, 4.0f);
  EXPECT_FLOAT_EQ(hi.z, 6.0f);
}
