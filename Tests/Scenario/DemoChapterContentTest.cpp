// The demo's first chapter as the game loads it: every level and close-up
// comes through the catalogue loaders, every object named in a scene file
// has its picture and a click mesh under it, and the chapter's script names
// only scenes and objects that exist.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "Globals.h"
#include "Levels/BaseLevel.h"
#include "Logic/ActionKeywords.h"
#include "Logic/Logic.h"
#include "Objects/BaseEffect.h"
#include "Objects/SimpleFrameAnim.h"
#include "Regions/BaseRegion.h"
#include "Support/TestSupport.h"
#include "qvxcore/GltfReader.h"
#include "qvxcore/Log.h"
#include "qvxgame/GameCore.h"
#include "qvxgame/StaticObject3D.h"
#include "qvxgame/TriangleObject3D.h"

namespace {

namespace fs = std::filesystem;
const fs::path kDemo = fs::path(KEST_BINARY_DIR) / "demo";

std::string Narrow(const std::wstring& w) { return std::string(w.begin(), w.end()); }

class CDemoChapterContent : public ::testing::Test {
 protected:
  CDemoChapterContent() {
    qvxcore::InitDebugSystem(mTemp.Path().wstring().c_str(), L"log.html");
    qvxcore::ClearGltfCache();
    mLogic = &Logic;
    Logic.Host.Core = &mCore;
    // The scenes make their effects on the game's core (the lamp's flicker
    // needs its render system).
    mSavedCore = mGameCore;
    mGameCore = &mCore;
  }
  ~CDemoChapterContent() override {
    Logic.Reset();
    mLogic = nullptr;
    mGameCore = mSavedCore;
    qvxcore::ClearGltfCache();
    qvxcore::ReleaseDebugSystem();
  }

  void LoadCatalogue() {
    ASSERT_TRUE(Logic.LoadLevels());
    ASSERT_TRUE(Logic.LoadRegions());
    ASSERT_TRUE(Logic.LoadPredmets(kPredmetsFile));
    ASSERT_TRUE(Logic.LoadHogPredmets(kHogPredmetsFile));
    ASSERT_TRUE(Logic.LoadLogic(kLogicFile));
  }

  // Levels and close-ups together, each with its file name.
  // The chapter's scenes and close-ups. The effect levels ("Back_Fx_...")
  // are drawn mostly by their effects and are checked by tests of their own.
  std::vector<CBaseBack*> Scenes() const {
    std::vector<CBaseBack*> all;
    for (CBaseLevel* level : mLevels)
      if (level->GetName().rfind(L"Back_Fx_", 0) != 0) all.push_back(level);
    all.insert(all.end(), mRegions.begin(), mRegions.end());
    return all;
  }

  std::string LogText() const { return testsupport::ReadFile(mTemp / "log.html"); }

  testsupport::CTempDir mTemp{"demochapter"};
  testsupport::CCurrentDirGuard mCwd{kDemo};
  qvxgame::CGameCore mCore;
  qvxgame::CGameCore* mSavedCore = nullptr;
  CLogic Logic;
};

// Every picture a scene object shows is a file of the built demo.
void ExpectPictureExists(const SBackObject& e, const std::string& where) {
  // A frame animation of the scene's effect list shows its frames' pictures.
  if (const auto* frames = dynamic_cast<const CSimpleFrameAnim*>(e.Object)) {
    ASSERT_GT(frames->GetFrameCount(), 0) << where;
    for (int i = 0; i < frames->GetFrameCount(); ++i)
      for (const auto& part : frames->GetFrame(i)->GetMesh()->Parts())
        EXPECT_TRUE(fs::exists(kDemo / Narrow(part.texture))) << where << " frame " << i;
    return;
  }
  // A clip or a particle effect of the effect list draws through the
  // engine's own object; the clip and effect tests see those drawn.
  if (dynamic_cast<const CBaseEffect*>(e.Object)) return;
  const auto* model = dynamic_cast<const qvxgame::CStaticObject3D*>(e.Object);
  ASSERT_NE(model, nullptr) << where;
  ASSERT_FALSE(model->GetMesh()->IsEmpty()) << where;
  for (const auto& part : model->GetMesh()->Parts()) {
    ASSERT_FALSE(part.texture.empty()) << where;
    EXPECT_TRUE(fs::exists(kDemo / Narrow(part.texture))) << where << ": " << Narrow(part.texture);
  }
}

TEST_F(CDemoChapterContent, EveryObjectOfEveryChapterSceneIsDrawnAndClickable) {
  const int errorsBefore = qvxcore::GetLogCount(qvxcore::ELogLevel::Error);
  LoadCatalogue();
  // The chapter's three levels and the gallery's halls and levels.
  ASSERT_GE(mLevels.size(), 3u);
  // The chapter's two close-ups and the gallery's.
  ASSERT_GE(mRegions.size(), 4u);

  for (CBaseBack* scene : Scenes()) {
    const std::string name = Narrow(scene->GetName());
    SCOPED_TRACE(name);
    ASSERT_EQ(scene->Load(0), 1);
    ASSERT_GT(scene->GetEntryCount(), 1);
    for (int i = 0; i < scene->GetEntryCount(); ++i) {
      const SBackObject& e = *scene->GetEntry(i);
      const std::string where = name + " entry " + std::to_string(i) + " " + Narrow(e.NameModel);
      if (!e.NameModel.empty()) ExpectPictureExists(e, where);
      if (!e.TriangleModel.empty()) EXPECT_NE(e.Triangle, nullptr) << where;
    }

    // An object of a group is clicked where it is seen: its click mesh
    // stands at its picture's place.
    std::vector<std::pair<std::wstring, int>> grouped;
    for (const auto& [tag, group] : scene->SimpleGroups)
      for (const SSimpleObject& o : group) grouped.emplace_back(tag + L" " + o.Name, o.Entry);
    for (const auto& [tag, group] : scene->ComplexGroups)
      for (const SComplexObject& o : group)
        for (const SKusok& k : o.Pieces) grouped.emplace_back(tag + L" " + o.Name, k.Entry);
    // A puzzle of the gallery, or a close-up of one of its levels, may take
    // its clicks through its scene class alone.
    const auto gallery = Logic.EpisodInfos.find(L"Gallery");
    bool galleryPuzzle = false;
    if (gallery != Logic.EpisodInfos.end())
      for (const auto& [back, progress] : gallery->second.Backs)
        galleryPuzzle = galleryPuzzle || back == scene->GetName() || progress.RegionEnd.count(scene->GetName()) != 0;
    if (!galleryPuzzle) EXPECT_FALSE(grouped.empty());
    for (const auto& [label, index] : grouped) {
      const SBackObject* e = scene->GetEntry(index);
      ASSERT_NE(e, nullptr) << Narrow(label);
      ASSERT_NE(e->Object, nullptr) << Narrow(label);
      ASSERT_NE(e->Triangle, nullptr) << Narrow(label);
      EXPECT_FLOAT_EQ(e->Triangle->GetPosition3D().x, e->Object->GetPosition3D().x) << Narrow(label);
      EXPECT_FLOAT_EQ(e->Triangle->GetPosition3D().z, e->Object->GetPosition3D().z) << Narrow(label);
    }
    // Every object of a group lies inside the smallest view a player gets
    // (a 1024 x 768 layout; a close-up stands 50 units up), except a portal
    // low enough for the game panel's own exit area to take its place.
    const bool closeUp = std::find(mRegions.begin(), mRegions.end(), scene) != mRegions.end();
    for (const auto& [label, index] : grouped) {
      const SBackObject* e = scene->GetEntry(index);
      const auto* model = dynamic_cast<const qvxgame::CStaticObject3D*>(e->Object);
      ASSERT_NE(model, nullptr) << Narrow(label);
      qvxmath::Vec3 lo, hi;
      ASSERT_TRUE(model->GetAABBox(lo, hi)) << Narrow(label);
      const qvxmath::Vec3 at = e->Object->GetPosition3D();
      const float rise = closeUp ? 50.0f : 0.0f;
      if (label.rfind(L"portal ", 0) == 0 && at.z < -200.0f) continue;
      EXPECT_GE(at.x + lo.x, -512.0f) << Narrow(label);
      EXPECT_LE(at.x + hi.x, 512.0f) << Narrow(label);
      EXPECT_GE(at.z + lo.z + rise, -384.0f) << Narrow(label);
      EXPECT_LE(at.z + hi.z + rise, 384.0f) << Narrow(label);
    }
    // A portal's click mesh carries the portal's name.
    if (auto portals = scene->SimpleGroups.find(L"portal"); portals != scene->SimpleGroups.end())
      for (const SSimpleObject& p : portals->second)
        EXPECT_EQ(scene->GetEntry(p.Entry)->TriangleModel, L"TPO_" + p.Name) << Narrow(p.Name);
    scene->UnLoad(0);
  }
  EXPECT_EQ(qvxcore::GetLogCount(qvxcore::ELogLevel::Error), errorsBefore) << LogText();
}

TEST_F(CDemoChapterContent, ItemsAndWordListsHaveModelsAndTexts) {
  LoadCatalogue();
  for (const wchar_t* find : {L"candle", L"letter", L"rose"}) {
    ASSERT_EQ(Logic.FindPredmets.count(find), 1u) << Narrow(find);
    EXPECT_FALSE(Logic.FindPredmets.at(find).Mesh.IsEmpty()) << Narrow(find);
    EXPECT_EQ(Logic.FindPredmets.at(find).Count, 1) << Narrow(find);
  }
  ASSERT_EQ(Logic.PushPredmets.count(L"shears"), 1u);
  EXPECT_FALSE(Logic.PushPredmets.at(L"shears").Mesh.IsEmpty());
  // The amulet is found in three pieces, and carried whole.
  ASSERT_EQ(Logic.FindPredmets.count(L"amulet"), 1u);
  const SFindPredmetInfo& amulet = Logic.FindPredmets.at(L"amulet");
  EXPECT_FALSE(amulet.Mesh.IsEmpty());
  ASSERT_EQ(amulet.Kusoks.size(), 3u);
  for (const auto& piece : amulet.Kusoks) EXPECT_FALSE(piece.IsEmpty());
  EXPECT_EQ(amulet.Count, 0);
  for (const wchar_t* push : {L"shears", L"amulet"}) {
    ASSERT_EQ(Logic.PushPredmets.count(push), 1u) << Narrow(push);
    EXPECT_FALSE(Logic.PushPredmets.at(push).Mesh.IsEmpty()) << Narrow(push);
    // Its panel name is a key of the English texts.
    const std::wstring key = Logic.PushPredmets.at(push).TextPanelKey.Key;
    EXPECT_NE(testsupport::ReadFile(fs::path(KEST_SOURCE_DIR) / "Demo/DataLoc/Texts/texts_en.xml")
                  .find("Key=\"" + Narrow(key) + "\""),
              std::string::npos)
        << Narrow(push);
  }
  ASSERT_EQ(Logic.FindPredmets.count(L"medal"), 1u);
  EXPECT_EQ(Logic.FindPredmets.at(L"medal").Count, 1);

  // Each piece of a hidden-object list has its word-list entry.
  int pieces = 0;
  for (CBaseLevel* level : mLevels) {
    auto hog = level->ComplexGroups.find(L"hog");
    if (hog == level->ComplexGroups.end()) continue;
    for (const SComplexObject& o : hog->second)
      for (const SKusok& k : o.Pieces) {
        wchar_t number[16];
        std::swprintf(number, 16, L"%02d", k.Num);
        const std::wstring key = L"HK_" + o.Name + L"_" + number;
        EXPECT_EQ(Logic.HogPredmets.count(key), 1u) << Narrow(key);
        ++pieces;
      }
  }
  EXPECT_EQ(pieces, 5);
}

TEST_F(CDemoChapterContent, TheChapterScriptNamesOnlyScenesAndObjectsThatExist) {
  LoadCatalogue();
  ASSERT_EQ(Logic.EpisodInfos.count(L"Chapter1"), 1u);
  const SEpisodInfo& chapter = Logic.EpisodInfos.at(L"Chapter1");

  std::set<std::wstring> levels, regions, objects;
  for (CBaseLevel* l : mLevels) levels.insert(l->GetName());
  for (CBaseRegion* r : mRegions) regions.insert(r->GetName());
  for (CBaseBack* scene : Scenes()) {
    for (const auto& [tag, group] : scene->SimpleGroups)
      for (const SSimpleObject& o : group) objects.insert(tag + L":" + o.Name);
    for (const auto& [tag, group] : scene->ComplexGroups)
      for (const SComplexObject& o : group) objects.insert(tag + L":" + o.Name);
  }

  for (const auto& [back, progress] : chapter.Backs) {
    EXPECT_EQ(levels.count(back), 1u) << Narrow(back);
    for (const auto& [region, end] : progress.RegionEnd) EXPECT_EQ(regions.count(region), 1u) << Narrow(region);
  }
  // A level belongs to at most one chapter.
  size_t backs = 0;
  for (const auto& [name, episode] : Logic.EpisodInfos) backs += episode.Backs.size();
  EXPECT_LE(backs, levels.size());

  std::vector<const SActionGroupMap*> maps = {&chapter.Actions.Groups};
  for (const auto& [back, actions] : chapter.Actions.Backs) maps.push_back(&actions.Groups);
  int opened = 0;
  for (const SActionGroupMap* map : maps)
    for (const auto& [name, group] : *map)
      for (const SActionStep& s : group.Steps) {
        const std::string where = Narrow(name) + " " + Narrow(s.par1) + " " + Narrow(s.par2);
        if (s.Verb == AV_OPEN && s.Type == AT_LEVEL) EXPECT_EQ(levels.count(s.par1), 1u) << where;
        if (s.Verb == AV_RUN && s.Type == AT_REGION) EXPECT_EQ(regions.count(s.par1), 1u) << where;
        if (s.Verb == AV_OPEN && (s.Type == AT_SADANIE_SIMPLE || s.Type == AT_SADANIE_COMPLEX)) {
          EXPECT_EQ(objects.count(s.par1 + L":" + s.par2), 1u) << where;
          ++opened;
        }
      }
  EXPECT_GE(opened, 10);
  // A scene runs its own actions itself and cannot open a level: its
  // portals hand the travel to an action of the chapter.
  for (const auto& [back, actions] : chapter.Actions.Backs)
    for (const auto& [name, group] : actions.Groups)
      for (const SActionStep& s : group.Steps) {
        const std::string where = Narrow(back) + " " + Narrow(name);
        EXPECT_FALSE(s.Verb == AV_OPEN && s.Type == AT_LEVEL) << where;
        if (s.Verb == AV_RUN && s.Type == AT_ACTION && s.par2.empty())
          EXPECT_EQ(chapter.Actions.Groups.count(s.par1), 1u) << where << " " << Narrow(s.par1);
      }
  // The first level the chapter opens is the hall.
  ASSERT_TRUE(chapter.Actions.Groups.count(L"a_init"));
  const SActionGroup& start = chapter.Actions.Groups.at(L"a_init");
  ASSERT_FALSE(start.Steps.empty());
  EXPECT_EQ(start.Steps.back().Type, AT_LEVEL);
  EXPECT_EQ(start.Steps.back().par1, L"Back_1.xml");
}

}  // namespace
