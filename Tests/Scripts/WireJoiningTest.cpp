// The wires: clicking both ends of one wire shows it whole; a right click or
// an opposite end of another wire drops the selection.
#include <gtest/gtest.h>

#include "Levels/Level_47_MG_2.h"
#include "ScriptTestSupport.h"

namespace {

// Wire n's first end on the left, its second end on the right, one row each.
float EndX(int side) { return side == 1 ? -300.0f : 300.0f; }
float EndZ(int n) { return 400.0f - 80.0f * static_cast<float>(n - 1); }

std::string Name(const char* format, int n) {
  char buf[40];
  std::snprintf(buf, sizeof buf, format, n);
  return buf;
}

class WireJoining : public scripttest::ScriptScene {
 protected:
  void SetUp() override {
    ScriptScene::SetUp();
    std::vector<scripttest::SPiece> pieces;
    for (int n = 1; n <= 10; ++n) {
      pieces.push_back({Name("S_CeliyProvod%d", n), "", 0, EndZ(n), 600, 20});
      for (int side = 1; side <= 2; ++side) {
        const std::string s = "-" + std::to_string(side);
        pieces.push_back({Name("S_Provod%d", n) + s, Name("T_Provod%d", n) + s, EndX(side), EndZ(n), 60, 60});
        pieces.push_back({Name("S_SelProvod%d", n) + s, "", EndX(side), EndZ(n), 60, 60});
      }
    }
    mLevel = Load<CLevel_47_MG_2>("Back_47_MG_2.xml", pieces);
    // The scene starts with the wires broken and no end highlighted.
    for (int n = 1; n <= 10; ++n) {
      mLevel->SetObjectVisible(Wide(Name("S_CeliyProvod%d", n)), 0);
      mLevel->SetObjectVisible(Wide(Name("S_SelProvod%d-1", n)), 0);
      mLevel->SetObjectVisible(Wide(Name("S_SelProvod%d-2", n)), 0);
    }
    Start(*mLevel);
  }
  static std::wstring Wide(const std::string& s) { return qvxcore::WideFromUtf8(s); }
  void End(int n, int side) { Click(*mLevel, EndX(side), EndZ(n)); }
  // What shows once the fades have run their course.
  bool Visible(const std::string& name) const {
    mLevel->UpdateObjectFades(10.0f, 1.0f);
    return mLevel->IsObjectVisible(Wide(name));
  }
  bool Whole(int n) const { return Visible(Name("S_CeliyProvod%d", n)); }
  bool Lit(int n, int side) const { return Visible(Name("S_SelProvod%d", n) + "-" + std::to_string(side)); }
  int Completions() const { return mLevel->Count(L"a_Back_47_MG_2_complete"); }

  std::unique_ptr<scripttest::CRecording<CLevel_47_MG_2>> mLevel;
};

TEST_F(WireJoining, BothEndsOfAWireInEitherOrderJoinItAndTheTenthCompletesOnce) {
  for (int n = 1; n <= 10; ++n) {
    const int first = n % 2 ? 1 : 2;
    End(n, first);
    EXPECT_TRUE(Lit(n, first)) << n;
    End(n, 3 - first);
    EXPECT_TRUE(Whole(n)) << n;
    EXPECT_FALSE(Visible(Name("S_Provod%d-1", n))) << n;
    EXPECT_FALSE(Visible(Name("S_Provod%d-2", n))) << n;
    EXPECT_FALSE(Lit(n, first)) << n;
    EXPECT_EQ(Completions(), n == 10 ? 1 : 0) << n;
  }
  EXPECT_EQ(mLevel->Running, 0);
  Frames(*mLevel, 5);
  EXPECT_EQ(Completions(), 1);
}

TEST_F(WireJoining, ASameSideEndIsIgnoredAnOppositeEndOfAnotherWireOrARightClickDrops) {
  End(3, 1);
  End(5, 1);  // only second ends are tried now
  EXPECT_EQ(mLevel->SelectedWire, 2);
  EXPECT_TRUE(Lit(3, 1));
  EXPECT_FALSE(Lit(5, 1));
  End(5, 2);  // the opposite end of another wire
  EXPECT_EQ(mLevel->SelectedWire, -1);
  EXPECT_FALSE(Lit(3, 1));
  EXPECT_FALSE(Whole(3));
  EXPECT_FALSE(Whole(5));

  End(4, 2);
  ASSERT_EQ(mLevel->SelectedWire, 3);
  PointAt(EndX(1), EndZ(4));  // a right click over the wire's other end
  mInput.InputWindowProc(nullptr, qvxcore::WM_RBUTTONDOWN, 0, 0);
  Frame(*mLevel);
  mInput.InputWindowProc(nullptr, qvxcore::WM_RBUTTONUP, 0, 0);
  Frame(*mLevel);
  EXPECT_EQ(mLevel->SelectedWire, -1);
  EXPECT_FALSE(Lit(4, 2));
  EXPECT_FALSE(Whole(4));
}

TEST_F(WireJoining, AJoinedWiresEndsNoLongerReact) {
  End(7, 1);
  End(7, 2);
  ASSERT_TRUE(Whole(7));
  End(7, 1);
  EXPECT_EQ(mLevel->SelectedWire, -1);
  EXPECT_FALSE(Lit(7, 1));
  EXPECT_EQ(mLevel->Joined, 1);
}

TEST_F(WireJoining, TheSkipJoinsTheRestClearsTheSelectedHighlightAndTheNextFrameCompletes) {
  End(2, 1);
  End(2, 2);
  End(6, 2);
  ASSERT_TRUE(Lit(6, 2));
  mLevel->RunAction(L"a_skip", 0, nullptr, -1);
  for (int n = 1; n <= 10; ++n) {
    EXPECT_TRUE(Whole(n)) << n;
    EXPECT_FALSE(Lit(n, 1)) << n;
    EXPECT_FALSE(Lit(n, 2)) << n;
  }
  EXPECT_EQ(mLevel->Joined, 10);
  EXPECT_EQ(Completions(), 0);
  Frame(*mLevel);
  EXPECT_EQ(Completions(), 1);
}

}  // namespace
