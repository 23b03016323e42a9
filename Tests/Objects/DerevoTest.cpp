// The swaying tree: its settings, the segment tree it builds from the
// model file, one gust's response worked out by hand, the spring's return
// to rest, and how children follow their parents.
#include <cmath>

#include "EffectTestSupport.h"
#include "Objects/Derevo.h"

namespace fxtest {
namespace {

class DerevoTest : public EffectTest {
 protected:
  void SetUp() override {
    EffectTest::SetUp();
    // A trunk (box x -10..10, z 0..40) with a branch on top, a leaf beside
    // them nearer the viewer in depth, and a needle whose box hugs x = 0.
    WriteModels({Quad("S_Trunk", -10, 0, 10, 40), Quad("S_Branch", -5, 0, 5, 20, 0, 0, 40),
                 Quad("S_Leaf", -3, -3, 3, 3, 100, 3, 0), Quad("S_Needle", -0.001f, 0, 0.0005f, 10, -50, 0, 0)});
  }
  std::unique_ptr<CDerevo> LoadTree(const std::string& inner, const std::string& attrs = "") {
    auto tree = std::make_unique<CDerevo>(nullptr);
    EXPECT_EQ(tree->Load(Props("<Properties " + attrs + ">" + inner + "</Properties>"), L"fx.qvxm", 0), 0);
    return tree;
  }
  // One gust of strength 2 lasting 1 s along +z, starting at the first update; the next after "every" seconds.
  static std::string Gust(const std::string& extra = "", const char* every = "10") {
    return std::string("<Veter MinSila=\"2\" MaxSila=\"2\" MinTimeSila=\"1\" MaxTimeSila=\"1\" MinDTime=\"") + every +
           "\" MaxDTime=\"" + every + "\" " + extra + "><Dir z=\"1\"/></Veter>";
  }
};

TEST_F(DerevoTest, SegmentsTakeDefaultsAndTheirBoxes) {
  auto tree = LoadTree(
      "<Korni><Koren NameModel=\"S_Leaf\"/><Koren NameModel=\"S_Trunk\"><Child NameModel=\"S_Branch\"/></Koren>"
      "<Koren NameModel=\"S_Needle\" KoefUprugosti=\"0.3\" SilaUprugosti=\"2\" NapravlDir=\"0.5\" "
      "NapravlRight=\"4\"/></Korni>");
  ASSERT_EQ(tree->GetRoots().size(), 3u);
  const STreeSegment& trunk = tree->GetRoots()[1].Segment;
  EXPECT_FLOAT_EQ(trunk.KoefUprugosti, 1.0f);
  EXPECT_FLOAT_EQ(trunk.SilaUprugosti, 1.0f);
  EXPECT_FLOAT_EQ(trunk.NapravlDir, 1.0f);
  EXPECT_FLOAT_EQ(trunk.NapravlRight, 1.0f);
  EXPECT_FLOAT_EQ(trunk.Ex, 10.0f);
  EXPECT_FLOAT_EQ(trunk.Ez, 40.0f);
  EXPECT_FLOAT_EQ(tree->GetKoefSopr(), 0.0f);
  ASSERT_EQ(trunk.Children.size(), 1u);
  // A child is placed from its parent's model translation.
  EXPECT_FLOAT_EQ(trunk.Children[0].Placement(3, 2), 40.0f);
  EXPECT_FLOAT_EQ(trunk.Children[0].Drawn(3, 2), 40.0f);
  const STreeSegment& needle = tree->GetRoots()[2].Segment;
  EXPECT_FLOAT_EQ(needle.Ex, 0.01f);
  EXPECT_FLOAT_EQ(needle.KoefUprugosti, 0.3f);
  EXPECT_FLOAT_EQ(needle.NapravlRight, 4.0f);
  // Model names root by root, each segment before its children.
  std::vector<std::wstring> names{L"kept"};
  tree->GetModelNames(names);
  EXPECT_EQ(names, (std::vector<std::wstring>{L"kept", L"S_Leaf", L"S_Trunk", L"S_Branch", L"S_Needle"}));
  // Drawn from the lowest depth up; equal depths keep their order.
  const auto& list = tree->GetRenderList();
  ASSERT_EQ(list.size(), 4u);
  EXPECT_EQ(list[0]->Name, L"S_Trunk");
  EXPECT_EQ(list[1]->Name, L"S_Branch");
  EXPECT_EQ(list[2]->Name, L"S_Needle");
  EXPECT_EQ(list[3]->Name, L"S_Leaf");
  mRec.device->ClearRecord();
  tree->Render();
  EXPECT_EQ(mRec.device->Draws().size(), 4u);
}

TEST_F(DerevoTest, SegmentsAreFoundByTheirExactName) {
  auto tree = LoadTree("<Korni><Koren NameModel=\"S_Trunk\"><Child NameModel=\"S_Branch\"/></Koren></Korni>");
  ASSERT_NE(tree->FindSegment(L"S_Branch"), nullptr);
  EXPECT_EQ(tree->FindSegment(L"s_branch"), nullptr);
  EXPECT_EQ(tree->PushSegment(L"S_Nothing", qvxmath::Vec3(1, 0, 0), 1, 1), nullptr);
  const qvxmath::Mat4 m = tree->GetSegmentMatrix(L"S_TRUNK");
  for (int i = 0; i < 16; ++i) EXPECT_FLOAT_EQ(m.m[i], i % 5 == 0 ? 1.0f : 0.0f) << i;
  EXPECT_FLOAT_EQ(tree->GetSegmentMatrix(L"S_Branch")(3, 2), 40.0f);
}

TEST_F(DerevoTest, OneGustTurnsTheSegmentAsTheFormulasSay) {
  auto tree = LoadTree(Gust() + "<Korni><Koren NameModel=\"S_Trunk\" KoefUprugosti=\"0.5\"/></Korni>");
  // The first update starts the gust; it acts from the next one.
  tree->Update(0.25f, nullptr);
  EXPECT_FLOAT_EQ(tree->GetLastGust(), 0.0f);
  EXPECT_FLOAT_EQ(tree->GetGustStrength(), 2.0f);
  EXPECT_FLOAT_EQ(tree->GetGustRemaining(), 1.0f);
  const STreeSegment& s = tree->GetRoots()[0].Segment;
  EXPECT_FLOAT_EQ(s.Omega, 0.0f);
  tree->Update(0.25f, nullptr);
  // g = 2 sin(pi 0.75 / 1) = 1.4142136; the wind lies along R, so Fd = 0 and
  // Fr = -g Nr (R.W) Ex = -14.142136; domega = 0.25 (Fr - 0.5 Fr) = -1.7677670;
  // the turn is 0.25 x domega = -0.4419417, so R' = (-sin 0.4419417, 0, cos 0.4419417).
  EXPECT_NEAR(tree->GetLastGust(), 1.4142136f, 1e-5f);
  EXPECT_NEAR(s.Omega, -1.7677670f, 1e-5f);
  EXPECT_NEAR(s.RTurned.x, -0.4276954f, 1e-5f);
  EXPECT_NEAR(s.RTurned.z, 0.9039229f, 1e-5f);
  EXPECT_NEAR(s.Drawn(0, 0), 0.9039229f, 1e-5f);
  EXPECT_NEAR(s.Drawn(0, 2), 0.4276954f, 1e-5f);
}

TEST_F(DerevoTest, SpringReturnsToRestAfterTheGust) {
  auto tree = LoadTree(Gust("", "1000") +
                           "<Korni><Koren NameModel=\"S_Trunk\" KoefUprugosti=\"0.5\" SilaUprugosti=\"2\"/>"
                           "</Korni>",
                       "KoefSopr=\"0.05\"");
  const STreeSegment& s = tree->GetRoots()[0].Segment;
  float most = 0.0f;
  for (int i = 0; i < 100; ++i) {
    tree->Update(0.01f, nullptr);
    most = std::fmax(most, std::fabs(s.RTurned.x));
  }
  EXPECT_GT(most, 0.05f);
  for (int i = 0; i < 3000; ++i) tree->Update(0.01f, nullptr);
  EXPECT_LT(std::fabs(s.RTurned.x), 1e-3f);
  EXPECT_LT(std::fabs(s.Omega), 1e-3f);
}

TEST_F(DerevoTest, DefaultSpringCoefficientCancelsEveryForce) {
  auto tree =
      LoadTree(Gust() + "<SilaPrit Value=\"5\"><Dir x=\"1\"/></SilaPrit><Korni><Koren NameModel=\"S_Trunk\"/></Korni>");
  tree->PushSegment(L"S_Trunk", qvxmath::Vec3(0, 0, 1), 3.0f, 0.5f);
  for (int i = 0; i < 50; ++i) tree->Update(0.02f, nullptr);
  const STreeSegment& s = tree->GetRoots()[0].Segment;
  EXPECT_FLOAT_EQ(s.Omega, 0.0f);
  EXPECT_FLOAT_EQ(s.RTurned.x, 0.0f);
}

TEST_F(DerevoTest, PushGrowsOverItsDurationAndEnds) {
  auto tree = LoadTree("<Korni><Koren NameModel=\"S_Trunk\" KoefUprugosti=\"0.5\"/></Korni>");
  STreeSegment* s = tree->PushSegment(L"S_Trunk", qvxmath::Vec3(0, 0, 1), 4.0f, 1.0f);
  ASSERT_NE(s, nullptr);
  tree->Update(0.5f, nullptr);
  // k = (1 - 0.5 / 1) x 4 = 2; Fr = -2 x 10 = -20; domega = 0.5 (-20 + 10) = -5.
  EXPECT_NEAR(s->Omega, -5.0f, 1e-5f);
  tree->Update(0.6f, nullptr);
  EXPECT_FLOAT_EQ(s->PushStrength, 0.0f);
  // No wind settings: no gusts ever.
  EXPECT_FLOAT_EQ(tree->GetLastGust(), 0.0f);
  EXPECT_FLOAT_EQ(tree->GetGustStrength(), 0.0f);
}

TEST_F(DerevoTest, WindRangesAreOrdered) {
  auto tree = LoadTree(
      "<Veter MinDTime=\"3\" MaxDTime=\"1\" MinSila=\"-2\" MaxSila=\"1\" MinTimeSila=\"0.5\" "
      "MaxTimeSila=\"0.5\" ValueReverse=\"1\"><Dir x=\"1\"/></Veter>"
      "<Korni><Koren NameModel=\"S_Trunk\"/></Korni>");
  EXPECT_FLOAT_EQ(tree->GetMinDTime(), 3.0f);
  EXPECT_FLOAT_EQ(tree->GetMaxDTime(), 3.0f);
  tree->Update(0.1f, nullptr);
  // Strength drawn from 0..1 and, with ValueReverse 1, reversed.
  EXPECT_LE(tree->GetGustStrength(), 0.0f);
  EXPECT_FLOAT_EQ(tree->GetGustInterval(), 3.0f);
  // A new gust starts at the first update after 3 s since the last.
  tree->Update(3.0f, nullptr);
  EXPECT_FLOAT_EQ(tree->GetSinceGust(), 3.0f);
  tree->Update(0.01f, nullptr);
  EXPECT_FLOAT_EQ(tree->GetSinceGust(), 0.0f);
}

TEST_F(DerevoTest, ChildTurnsWithItsParent) {
  auto tree = LoadTree(Gust() +
                       "<Korni><Koren NameModel=\"S_Trunk\" KoefUprugosti=\"0.5\"><Child NameModel=\"S_Branch\"/>"
                       "</Koren></Korni>");
  tree->Update(0.25f, nullptr);
  tree->Update(0.25f, nullptr);
  const STreeSegment& trunk = tree->GetRoots()[0].Segment;
  const STreeSegment& branch = trunk.Children[0];
  // The branch is at rest relative to the trunk and turns with it.
  EXPECT_FLOAT_EQ(branch.RTurned.x, 0.0f);
  EXPECT_NEAR(branch.Drawn(0, 0), trunk.Drawn(0, 0), 1e-6f);
  EXPECT_NEAR(branch.Drawn(0, 2), trunk.Drawn(0, 2), 1e-6f);
  EXPECT_NEAR(branch.Drawn(3, 0), -40.0f * trunk.Drawn(0, 2), 1e-4f);
  EXPECT_NEAR(branch.Drawn(3, 2), 40.0f * trunk.Drawn(0, 0), 1e-4f);
}

TEST_F(DerevoTest, MissingModelsAreLoggedAndLeftOut) {
  auto tree = LoadTree(
      "<Korni><Koren/><Koren NameModel=\"S_None\"/><Koren NameModel=\"S_Trunk\"><Child NameModel=\"S_Gone\"/>"
      "<Child NameModel=\"S_Branch\"/></Koren></Korni>");
  EXPECT_TRUE(Logged(L"No find attribute  NameModel"));
  EXPECT_TRUE(Logged(L"LoadDerevo. Load koren transform file = fx.qvxm model = S_None"));
  EXPECT_TRUE(Logged(L"LoadDerevo. Load model file = fx.qvxm model = S_Gone"));
  ASSERT_EQ(tree->GetRoots().size(), 1u);
  EXPECT_EQ(tree->GetRoots()[0].Segment.Children.size(), 1u);
  auto empty = std::make_unique<CDerevo>(nullptr);
  EXPECT_EQ(empty->Load(nullptr, L"fx.qvxm", 0), kEffectFail);
  EXPECT_TRUE(Logged(L"Null xml element."));
}

}  // namespace
}  // namespace fxtest
