// The book on the panel follows the journal's opening: with the real form
// binding, the frame drawn while the journal opens is the one its fade asks
// for, and the open book's button once it is open.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "Engine/Scene3D/GltfBuilder.h"
#include "Interface/Dnevnik.h"
#include "Interface/GamePanel.h"
#include "Interface/GamePanelForms.h"
#include "Logic/Logic.h"
#include "Logic/UserInfo.h"
#include "PanelTestSupport.h"
#include "qvxcore/GltfReader.h"
#include "qvxcore/Mesh.h"

namespace {

class PanelJournalFrames : public ::testing::Test {
 protected:
  void SetUp() override {
    using namespace gltftest;
    // Frame k of the book stands at x = 10 k, so a draw tells which frame it is.
    std::vector<SNode> frames;
    for (int k = 1; k <= CGamePanel::kJournalFrames; ++k) {
      char name[32];
      std::snprintf(name, sizeof name, "O_DnevnikAnim_%02d", k);
      frames.push_back(
          SNode{name, {QuadXZ(-5, -5, 5, 5, 0)}, {}, "\"translation\":[" + std::to_string(10 * k) + ",5,0]"});
    }
    const std::filesystem::path root = mDir.Path();
    testsupport::WriteFile(root / "Q_GP.qvxm", Build(frames));
    std::string layout = testsupport::ReadFile(std::filesystem::path(KEST_FIXTURES) / "Panel/Interface/GamePanel.xml");
    const std::string buttons =
        "  <Button Name=\"BDnevnik\" X=\"-380\" Z=\"-330\" Width=\"60\" Height=\"60\"/>\n"
        "  <Button Name=\"BDnevnikClose\" X=\"-380\" Z=\"-330\" Width=\"60\" Height=\"60\"/>\n</Form>";
    layout.replace(layout.rfind("</Form>"), 7, buttons);
    testsupport::WriteFile(root / "Interface/GamePanel.xml", layout);
    mHere = std::make_unique<testsupport::CCurrentDirGuard>(root);
    mCore = std::make_unique<qvxgame::CGameCore>();
    mCurrentUser = SUserInfo();
    mLogic = &mCatalogue;
    mPanel = std::make_unique<CTestPanel>(mCore.get(), nullptr);
    ASSERT_EQ(mPanel->Load(L"Interface\\GamePanel.xml", 9), 0);
    mPanel->SetEpisodeHost(&mEpisode);
    mPanel->SetForms(&mForms);
    mDnevnik = new CDnevnik(mCore.get(), nullptr);
  }
  void TearDown() override {
    delete mDnevnik;
    mDnevnik = nullptr;
    mPanel.reset();
    mLogic = nullptr;
    mCurrentUser = SUserInfo();
    qvxcore::ClearGltfCache();
  }
  // The book frames drawn in one frame of the panel: their numbers (1..34).
  std::vector<int> DrawnFrames() {
    qvxcore::ClearRecordedDraws();
    mPanel->Render();
    std::vector<int> out;
    for (const qvxcore::SDrawCall& d : qvxcore::GetRecordedDraws()) {
      const float x = d.transform[12];
      const int k = static_cast<int>(std::lround(x / 10.0f));
      if (k >= 1 && k <= CGamePanel::kJournalFrames && std::abs(x - 10.0f * k) < 0.01f) out.push_back(k);
    }
    return out;
  }

  testsupport::CTempDir mDir{"panel-book"};
  std::unique_ptr<testsupport::CCurrentDirGuard> mHere;
  std::unique_ptr<qvxgame::CGameCore> mCore;
  CLogic mCatalogue;
  CScriptedEpisode mEpisode;
  CGamePanelForms mForms;
  std::unique_ptr<CTestPanel> mPanel;
};

TEST_F(PanelJournalFrames, TheBookOpensWithTheJournal) {
  mEpisode.State = 7;  // the journal opening
  const struct {
    float fade;
    int frame;  // 0: no frame, the open book's button instead
  } cases[] = {{0.0f, 1}, {0.1f, 6}, {0.3f, 16}, {0.5f, 26}, {0.6f, 31}, {0.7f, 0}, {1.0f, 0}};
  for (const auto& c : cases) {
    mDnevnik->SetFade(c.fade);
    const std::vector<int> drawn = DrawnFrames();
    if (c.frame == 0) {
      EXPECT_TRUE(drawn.empty()) << c.fade;
    } else {
      ASSERT_EQ(drawn.size(), 1u) << c.fade;
      EXPECT_EQ(drawn[0], c.frame) << c.fade;
    }
  }
  // A restart closes the book.
  mPanel->Restart();
  EXPECT_FLOAT_EQ(mDnevnik->GetFade(), 0.0f);
  EXPECT_EQ(DrawnFrames(), std::vector<int>{1});
}

}  // namespace
