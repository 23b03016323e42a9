// The item catalogues: models taken from model files of several models,
// pieces, counts, text keys and their texts after a language change.
#include <gtest/gtest.h>

#include "Engine/Scene3D/GltfBuilder.h"
#include "LogicFixture.h"
#include "qvxgame/TextManager.h"

namespace {

using gltftest::QuadXZ;
using gltftest::SNode;

// Builds the contents of a model file with one node per name, kept in the order given, which
// matters where a test expects the file's first model. Each quad is given x and x + 10 while x
// advances by 20, so the shapes start at 0, 20, 40 and do not touch.
std::string Models(const std::vector<std::string>& names) {
  std::vector<SNode> nodes;
  float x = 0;
  for (const std::string& n : names) {
    nodes.push_back({n, {QuadXZ(x, 0, x + 10, 10, 0)}, {}, ""});
    x += 20;
  }
  return gltftest::Build(nodes);
}

// Each element stands for one loading rule: missing, positive and negative counts, a model file
// without the expected name, a file that does not exist, a repeated name, an empty model and an
// element with no name. The tests below depend on the number of named elements here, so adding one
// changes the expected step count.
const char* kPredmets = R"(<?xml version="1.0" encoding="utf-8"?>
<Panel>
  <Predmets Def_Key_Text="Items" Def_Key_Text_Hint="Hints">
    <find Name="Ring" Model="Data\Models\ring.qvxm" TextPanel="ring"/>
    <find Name="Big" Model="Data\Models\big.qvxm"/>
    <find Name="Coin" Model="Data\Models\coin.qvxm" count="3"/>
    <find Name="Gem" Model="Data\Models\gem.qvxm"/>
    <find Name="Shard" Model="Data\Models\shard.qvxm" count="-2"/>
    <find Name="Bad" Model="Data\Models\ring.qvxm"/>
    <find Name="Lost" Model="Data\Models\nowhere.qvxm"/>
    <push Name="Key" Model="Data\Models\tools.qvxm" TextPanel="key" TextLevelHint="key_hint" KeyTextTips="tip_key" Count="2"/>
    <push Name="Key" Model="Data\Models\coin.qvxm" Count="9"/>
    <push Name="Tip" Model="" KeyTextTips="tip_only"/>
    <push Name="Ring" Model="x"/>
    <push Name="Missing" Model="Data\Models\nowhere.qvxm"/>
    <free Name="Hook" Model="Data\Models\tools.qvxm" TextPanel="key"/>
    <replace Name="Bundle"><push Name="Key"/><push Name=""/><push Name="Tip"/></replace>
    <replace Name="Nothing"/>
    <other Name="Odd"/>
    <push Model="Data\Models\tools.qvxm"/>
  </Predmets>
</Panel>)";

// The second Cup points at the lamp's text, so it would show if it replaced the first. Lamp
// overrides the default section with its own KeyText. The last two entries lack a text key or a
// name, and neither is kept.
const char* kHog = R"(<Predmets DefKeyValue="Hog">
  <Predmet Name="Cup" NameText="cup"/>
  <Predmet Name="Lamp" NameText="lamp" KeyText="Other"/>
  <Predmet Name="Cup" NameText="lamp"/>
  <Predmet Name="NoText"/>
  <Predmet NameText="cup"/>
</Predmets>)";

// Makes a text file with the same sections and keys for any language; the suffix alone tells the
// languages apart, as in "Ring" and "Ring (de)".
std::string Texts(const std::string& suffix) {
  return "<Texts><Section Name=\"Items\"><Text Key=\"ring\">Ring" + suffix + "</Text><Text Key=\"key\">Key" + suffix +
         "</Text></Section><Section Name=\"Hints\"><Text Key=\"key_hint\">Use the key" + suffix +
         "</Text></Section><Section Name=\"Hog\"><Text Key=\"cup\">Cup" + suffix +
         "</Text></Section><Section Name=\"Other\"><Text Key=\"lamp\">Lamp" + suffix + "</Text></Section></Texts>";
}

class CPredmetTest : public logic2::CStoryTest {
 protected:
  // The base class starts in the system's temporary folder because mTree, a member of this class,
  // is not built until the base constructor has finished. The body then writes the files and makes
  // mTree the current folder, which the relative paths in the catalogues need.
  CPredmetTest() : CStoryTest(std::filesystem::temp_directory_path()) {
    std::vector<std::string> big = {"F_Big"};
    for (int i = 1; i <= 10; ++i) big.push_back("K_Big_0" + std::to_string(i));
    const std::map<std::string, std::string> files = {
        {"Data/Models/ring.qvxm", Models({"F_Ring", "K_Ring_01", "K_Ring_02", "K_Ring_03"})},
        {"Data/Models/big.qvxm", Models(big)},
        {"Data/Models/coin.qvxm", Models({"F_Coin"})},
        {"Data/Models/gem.qvxm", Models({"F_Gem"})},
        {"Data/Models/shard.qvxm", Models({"F_Shard"})},
        {"Data/Models/tools.qvxm", Models({"Wrench", "Hammer"})},
        {"Data/Logic/predmets.xml", kPredmets},
        {"Data/Logic/hog_predmets.xml", kHog},
        {"Texts/en.xml", Texts("")},
        {"Texts/de.xml", Texts(" (de)")},
    };
    for (const auto& [path, text] : files) testsupport::WriteFile(mTree.Path() / path, text);
    std::filesystem::current_path(mTree.Path());
    // Cleared once more after the files are written, so that models read earlier under the same
    // relative paths cannot stand in for these.
    qvxcore::ClearGltfCache();
  }
  testsupport::CTempDir mTree{"logic2-items"};
};

TEST_F(CPredmetTest, FindItemsTakeTheWholeModelAndItsPieces) {
  mCore.GetTextManager()->Load(L"Texts/en.xml");
  int steps = 0;
  // Returning true lets loading go on; the counter records how often the loader reports a step.
  Logic.Host.LoadStep = [&] {
    ++steps;
    return true;
  };
  ASSERT_TRUE(Logic.LoadPredmets(kPredmetsFile));

  // A find item called Ring takes the model "F_Ring" as its mesh and the "K_Ring_" models as its
  // pieces, in numbered order.
  const SFindPredmetInfo& ring = Logic.FindPredmets.at(L"Ring");
  EXPECT_EQ(ring.Mesh.GetName(), L"F_Ring");
  ASSERT_EQ(ring.Kusoks.size(), 3u);
  EXPECT_EQ(ring.Kusoks[0].GetName(), L"K_Ring_01");
  EXPECT_EQ(ring.Kusoks[2].GetName(), L"K_Ring_03");
  EXPECT_EQ(ring.Count, 0);
  // TextPanel holds the looked-up text, not the key "ring" from the file. The key is kept beside
  // it, with its section taken from Def_Key_Text.
  EXPECT_EQ(ring.TextPanel, L"Ring");
  EXPECT_STREQ(ring.TextPanelKey.Section, L"Items");

  // The tenth piece's name ends in "_0" and 10.
  const SFindPredmetInfo& big = Logic.FindPredmets.at(L"Big");
  ASSERT_EQ(big.Kusoks.size(), 10u);
  EXPECT_EQ(big.Kusoks[9].GetName(), L"K_Big_010");
  EXPECT_TRUE(IsTextKeyEmpty(big.TextPanelKey));

  // A one-model file needs a positive count; the item stays either way.
  EXPECT_EQ(Logic.FindPredmets.at(L"Coin").Count, 3);
  EXPECT_TRUE(Logic.FindPredmets.at(L"Coin").Kusoks.empty());
  EXPECT_EQ(Logic.FindPredmets.at(L"Gem").Count, 0);
  EXPECT_EQ(Logic.FindPredmets.at(L"Shard").Count, 0);
  EXPECT_TRUE(Logged("Invalid count object for predmet Gem"));
  EXPECT_TRUE(Logged("Invalid count object for predmet Shard"));

  // No "F_Bad" in its file: skipped. A missing file has no models: kept bare.
  EXPECT_EQ(Logic.FindPredmets.count(L"Bad"), 0u);
  EXPECT_TRUE(Logged("No load model for find predmet Bad"));
  EXPECT_TRUE(Logic.FindPredmets.at(L"Lost").Mesh.IsEmpty());

  // Elements with a name make one step each, except those skipped for a model.
  EXPECT_EQ(steps, 16 - 2);
}

TEST_F(CPredmetTest, PushFreeAndReplaceItems) {
  mCore.GetTextManager()->Load(L"Texts/en.xml");
  ASSERT_TRUE(Logic.LoadPredmets(kPredmetsFile));

  const SPredmetInfo& key = Logic.PushPredmets.at(L"Key");  // the first Key stays
  EXPECT_EQ(key.Mesh.GetName(), L"Wrench");                 // the file's first model
  EXPECT_EQ(key.Count, 2);
  EXPECT_EQ(key.TextPanel, L"Key");
  EXPECT_EQ(key.TextLevelHint, L"Use the key");
  EXPECT_STREQ(key.TextLevelHintKey.Section, L"Hints");
  // Unlike the two texts above, this stays the raw key from the file.
  EXPECT_EQ(key.KeyTextTips, L"tip_key");

  const SPredmetInfo& tip = Logic.PushPredmets.at(L"Tip");
  EXPECT_TRUE(tip.Mesh.IsEmpty());
  EXPECT_TRUE(tip.TextPanel.empty());
  EXPECT_EQ(tip.KeyTextTips, L"tip_only");
  EXPECT_TRUE(Logic.PushPredmets.at(L"Ring").Mesh.IsEmpty());  // a one-letter model loads nothing
  EXPECT_EQ(Logic.FindPredmets.count(L"Ring"), 1u);            // and the find Ring stays apart
  // A push item whose model file is missing is dropped, whereas the find item Lost, in the same
  // position, is kept without a mesh.
  EXPECT_EQ(Logic.PushPredmets.count(L"Missing"), 0u);
  EXPECT_TRUE(Logged("No load model for push predmet Missing"));

  const SPredmetInfo& hook = Logic.FreePredmets.at(L"Hook");
  EXPECT_EQ(hook.Mesh.GetName(), L"Wrench");
  EXPECT_TRUE(hook.TextPanel.empty());  // free items have no texts

  ASSERT_EQ(Logic.ReplacePredmets.size(), 1u);
  // The child with an empty name is left out and the others keep their order. "Nothing" has no
  // children and makes no group, hence the single entry.
  EXPECT_EQ(Logic.ReplacePredmets.at(L"Bundle"), (std::vector<std::wstring>{L"Key", L"Tip"}));

  // The text returned is the level hint, not the panel text. The names below give an empty string:
  // Hook is a free item, Coin a find item, Unknown is not listed, and "key" differs from "Key" in
  // case.
  EXPECT_EQ(Logic.GetPushPredmetText(L"Key"), L"Use the key");
  for (const wchar_t* name : {L"Hook", L"Coin", L"Unknown", L"key"})
    EXPECT_TRUE(Logic.GetPushPredmetText(name).empty());

  // Reset empties these catalogues but keeps the replace groups.
  Logic.Reset();
  EXPECT_TRUE(Logic.PushPredmets.empty());
  EXPECT_TRUE(Logic.FindPredmets.empty());
  EXPECT_EQ(Logic.ReplacePredmets.size(), 1u);
}

TEST_F(CPredmetTest, HiddenObjectTextsAndALanguageChange) {
  mCore.GetTextManager()->Load(L"Texts/en.xml");
  ASSERT_TRUE(Logic.LoadPredmets(kPredmetsFile));
  ASSERT_TRUE(Logic.LoadHogPredmets(kHogPredmetsFile));
  // Two of the five entries remain: the first Cup and Lamp.
  ASSERT_EQ(Logic.HogPredmets.size(), 2u);
  EXPECT_EQ(Logic.HogPredmets.at(L"Cup").Text, L"Cup");  // the first Cup stays
  EXPECT_STREQ(Logic.HogPredmets.at(L"Cup").Key.Section, L"Hog");
  // This text exists in section "Other" and not in "Hog", so finding it shows that the entry's own
  // KeyText was used.
  EXPECT_EQ(Logic.HogPredmets.at(L"Lamp").Text, L"Lamp");

  // The old language is released before the new one is loaded. ReLoadTexts then refreshes the
  // texts held by the items already in the catalogues, without reading the catalogue files again.
  mCore.GetTextManager()->Release();
  mCore.GetTextManager()->Load(L"Texts/de.xml");
  Logic.ReLoadTexts();
  EXPECT_EQ(Logic.HogPredmets.at(L"Lamp").Text, L"Lamp (de)");
  EXPECT_EQ(Logic.FindPredmets.at(L"Ring").TextPanel, L"Ring (de)");
  EXPECT_EQ(Logic.PushPredmets.at(L"Key").TextPanel, L"Key (de)");
  EXPECT_EQ(Logic.PushPredmets.at(L"Key").TextLevelHint, L"Use the key (de)");
  // A raw key does not depend on the language, so the reload leaves it as it was.
  EXPECT_EQ(Logic.PushPredmets.at(L"Key").KeyTextTips, L"tip_key");
}

// A file that cannot be read makes the loader return false and log its path. A readable file
// without a Predmets element counts as an empty catalogue and succeeds.
TEST_F(CPredmetTest, UnreadableFilesFailAndFilesWithoutTheirRootAreEmpty) {
  EXPECT_FALSE(Logic.LoadPredmets(L"Data\\Logic\\none.xml"));
  EXPECT_TRUE(Logged("Load file xml Data\\Logic\\none.xml info predmet."));
  EXPECT_FALSE(Logic.LoadHogPredmets(L"Data\\Logic\\none.xml"));
  EXPECT_TRUE(Logged("Load file xml Data\\Logic\\none.xml info hog predmet."));
  testsupport::WriteFile(mTree.Path() / "Data/Logic/empty.xml", "<Panel><Other/></Panel>");
  EXPECT_TRUE(Logic.LoadPredmets(L"Data\\Logic\\empty.xml"));
  // Nothing was loaded before this in the test, so the check also shows that the failed load above
  // left no items behind.
  EXPECT_TRUE(Logic.FindPredmets.empty());
  testsupport::WriteFile(mTree.Path() / "Data/Logic/hog_empty.xml", "<Items/>");
  EXPECT_TRUE(Logic.LoadHogPredmets(L"Data\\Logic\\hog_empty.xml"));
  EXPECT_TRUE(Logic.HogPredmets.empty());
}

}  // namespace
