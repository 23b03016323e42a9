/*
 * Runs the episode loader over a fixture tree and over small trees written to temporary folders,
 * then checks the filled record, the log and the number of progress calls. The loader resolves its
 * names against the current directory, so each test enters its tree through CCurrentDirGuard
 * before the first load. Tests that check messages open a CLogCapture before loading, because its
 * error count starts at its construction and adds up over all later loads in that test. The last
 * argument of LoadEpisodeFile chooses between a top file, which starts the record anew, and an
 * included one, which adds to it.
 */
#include "Logic/EpisodeLoader.h"

#include <gtest/gtest.h>

#include <string>

#include "LogicTestSupport.h"

namespace {

using logictest::CLogCapture;

const std::string kTree = std::string(KEST_FIXTURES) + "/Logic/Tree";

std::wstring Par1(const SActionGroupMap& groups, const std::wstring& name) {
  auto it = groups.find(name);
  if (it == groups.end() || it->second.Steps.empty()) return L"<none>";
  return it->second.Steps[0].par1;
}

// Groups and backs follow opposite precedence. For a group named in several files the including
// file's version stays, while for a back the included file's version stays, because includes are
// read before the file's own backs.
TEST(EpisodeLoader, IncludesMergeInOrderAndCyclesAreBroken) {
  testsupport::CCurrentDirGuard cd(kTree);
  CLogCapture log;
  SEpisodRecord record;
  ASSERT_TRUE(LoadEpisodeFile(L"Chapter1.xml", record, true));
  const SEpisodInfo& info = record.Info;
  EXPECT_EQ(record.Name, L"Chapter1");
  EXPECT_EQ(info.Name, L"Chapter1");

  // The End read last wins: Chapter1 (3), Common (5), Extra (7), Loop (4).
  EXPECT_EQ(info.End, 4);

  // Episode-level groups: the including file's own come first and win.
  EXPECT_EQ(Par1(info.Actions.Groups, L"shared_action"), L"outer");
  for (const wchar_t* name : {L"a_init", L"common_only", L"extra_only", L"loop_only"})
    EXPECT_TRUE(info.Actions.Groups.count(name)) << std::wstring(name);
  // Five is shared_action plus the four names above: the second shared_action met in an included
  // file must not add an entry.
  EXPECT_EQ(info.Actions.Groups.size(), 5u);

  // Backs: an included file's back comes before the including file's own.
  ASSERT_EQ(info.Backs.size(), 3u);
  EXPECT_EQ(info.Backs.at(L"Back_1").End, 4);
  EXPECT_EQ(Par1(info.Actions.Backs.at(L"Back_1").Groups, L"back_action"), L"included");
  EXPECT_EQ(info.Backs.at(L"Back_2").End, 2);
  EXPECT_EQ(info.Backs.at(L"Back_2").Beg, 1);
  EXPECT_EQ(info.Backs.at(L"Back_3").End, 1);
  EXPECT_EQ(info.Actions.Backs.size(), 3u);

  // Extra includes itself, Loop includes Chapter1: both are refused, once each.
  const std::string text = log.Text();
  EXPECT_NE(text.find("DataLoc\\Episodes\\chapter1_extra.xml includes itself"), std::string::npos) << text;
  EXPECT_NE(text.find("DataLoc\\Episodes\\Chapter1.xml includes itself"), std::string::npos) << text;
  // The count covers the whole load, so a refusal logged twice, or any other error, would raise it
  // above 2.
  EXPECT_EQ(log.Errors(), 2);
}

// Counters are brought into range while loading. The trailing numbers give the raw values: an End
// of -3 or -1 becomes 0 and a Beg of 5 becomes 1.
TEST(EpisodeLoader, BackAndRegionCountersAreNormalised) {
  testsupport::CCurrentDirGuard cd(kTree);
  SEpisodRecord record;
  ASSERT_TRUE(LoadEpisodeFile(L"CHAPTER2.xml", record, true));  // file names ignore case
  const SEpisodInfo& info = record.Info;
  EXPECT_EQ(record.Name, L"Chapter2");
  EXPECT_EQ(info.End, 0);  // -3

  // Back_A, back_a and Back_B. File names are matched without regard to case, but back names are
  // map keys compared exactly, so the first two stay separate.
  ASSERT_EQ(info.Backs.size(), 3u);
  EXPECT_TRUE(info.Backs.count(L"Back_B"));    // through "Parts\chapter2_part.xml"
  EXPECT_EQ(info.Backs.at(L"back_a").End, 2);  // back names keep their case

  const SBackProgress& a = info.Backs.at(L"Back_A");
  EXPECT_EQ(a.End, 0);  // -1
  EXPECT_EQ(a.Beg, 1);  // 5
  // Comparing whole maps also catches a region that is missing or was entered by mistake, which
  // single lookups would not.
  const std::map<std::wstring, int> ends{{L"R1", 3}, {L"R2", 0}, {L"R3", 0}};
  const std::map<std::wstring, int> begs{{L"R1", 1}, {L"R2", 0}, {L"R3", 0}};
  EXPECT_EQ(a.RegionEnd, ends);
  EXPECT_EQ(a.RegionBeg, begs);

  // Only regions that hold a group get a group map.
  const SBackActions& actions = info.Actions.Backs.at(L"Back_A");
  // R1 and R3 have counters above but no entry here, so code that looks up a region's groups must
  // expect the region to be absent.
  ASSERT_EQ(actions.Regions.size(), 1u);
  EXPECT_TRUE(actions.Regions.at(L"R2").count(L"r2_action"));
}

TEST(EpisodeLoader, TopFileReplacesAnIncludedFileAdds) {
  testsupport::CCurrentDirGuard cd(kTree);
  SEpisodRecord record;
  // Seeds one back, one group and one plain value. The included load must keep the first two, and
  // the top load further down must drop them but leave Value1 alone.
  record.Info.Backs[L"Stale"] = {};
  record.Info.Actions.Groups[L"stale"] = {};
  record.Info.Value1 = 5;
  ASSERT_TRUE(LoadEpisodeFile(L"Chapter1_Common.xml", record, false));
  EXPECT_TRUE(record.Info.Backs.count(L"Stale"));
  EXPECT_TRUE(record.Info.Actions.Groups.count(L"stale"));
  EXPECT_TRUE(record.Info.Actions.Groups.count(L"common_only"));
  EXPECT_TRUE(record.Name.empty());  // an included file's Name is ignored

  // Runs on the record filled above. A single remaining group shows that stale and common_only
  // were both dropped before this file's own group went in.
  ASSERT_TRUE(LoadEpisodeFile(L"NoBacks.xml", record, true));
  EXPECT_EQ(record.Name, L"NoBacks");
  EXPECT_TRUE(record.Info.Backs.empty());
  EXPECT_EQ(record.Info.Actions.Groups.size(), 1u);
  EXPECT_EQ(record.Info.End, 0);
  EXPECT_EQ(record.Info.Value1, 5);
}

TEST(EpisodeLoader, FailuresOfOneFile) {
  testsupport::CCurrentDirGuard cd(kTree);
  CLogCapture log;
  SEpisodRecord record;
  EXPECT_FALSE(LoadEpisodeFile(L"NoName.xml", record, true));
  EXPECT_EQ(log.Errors(), 0);  // a missing Name is not logged here
  // Unlike the missing Name, a file that cannot be loaded is reported by LoadEpisodeFile itself,
  // with its full path.
  EXPECT_FALSE(LoadEpisodeFile(L"Missing.xml", record, true));
  EXPECT_TRUE(log.Contains("Load episodes file DataLoc\\Episodes\\Missing.xml"));
  // An included file may go without a Name.
  EXPECT_TRUE(LoadEpisodeFile(L"NoName.xml", record, false));
  EXPECT_TRUE(record.Info.Backs.count(L"Back_x"));
}

TEST(EpisodeLoader, LogicListEntersEpisodesWithBacks) {
  testsupport::CCurrentDirGuard cd(kTree);
  CLogCapture log;
  SEpisodInfoMap infos;
  // The final size of 2 shows that loading replaces the map instead of adding to it.
  infos[L"Old"] = {};
  int steps = 0;
  ASSERT_TRUE(LoadLogic(L"Data\\Logic\\logic.xml", infos, [&] { return ++steps > 0; }));
  ASSERT_EQ(infos.size(), 2u);
  EXPECT_TRUE(infos.count(L"Chapter1") && infos.count(L"Chapter2"));
  EXPECT_FALSE(infos.at(L"Chapter1").Backs.count(L"Back_dup"));  // the first of one name stays
  // Seven calls mean six listed files, so files that fail or have no backs still advance the
  // progress count.
  EXPECT_EQ(steps, 7);                                           // one, then one per listed file
  // The list load adds its own message for a file that fails. NoBacks.xml gets none: an episode
  // without backs is left out of the map but is not an error.
  EXPECT_TRUE(log.Contains("Load episodes from file xml NoName.xml"));
  EXPECT_TRUE(log.Contains("Load episodes from file xml Missing.xml"));
  EXPECT_FALSE(log.Contains("Load episodes from file xml NoBacks.xml"));
}

TEST(EpisodeLoader, LogicFileOutcomes) {
  testsupport::CTempDir dir("logic-tree");
  testsupport::WriteFile(dir / "Data/Logic/logic.xml", "<Other/>");
  testsupport::WriteFile(dir / "Data/Logic/empty.xml", "<Logic/>");
  testsupport::CCurrentDirGuard cd(dir.Path());
  CLogCapture log;
  SEpisodInfoMap infos;
  infos[L"Old"] = {};
  // A missing file is a failure, yet the map is emptied all the same, so the old episodes do not
  // survive a failed load.
  EXPECT_FALSE(LoadLogic(L"Data\\Logic\\none.xml", infos));
  EXPECT_TRUE(infos.empty());
  EXPECT_TRUE(log.Contains("Load file xml Data\\Logic\\none.xml info sadanies."));
  EXPECT_TRUE(LoadLogic(L"Data\\Logic\\logic.xml", infos));  // no "Logic" root: no episodes
  EXPECT_TRUE(LoadLogic(L"Data\\Logic\\empty.xml", infos));
  EXPECT_TRUE(infos.empty());
  // A null list fails, while the empty list above succeeds with no episodes.
  EXPECT_FALSE(LoadEpisodes(nullptr, infos));
}

TEST(EpisodeLoader, CancelledLoadingStops) {
  testsupport::CCurrentDirGuard cd(kTree);
  SEpisodInfoMap infos;
  int steps = 0;
  // The callback agrees on calls 1 and 2 and refuses on call 3. The count staying at 3 shows that
  // it is not asked again after refusing.
  EXPECT_FALSE(LoadLogic(L"Data\\Logic\\logic.xml", infos, [&] { return ++steps < 3; }));
  EXPECT_EQ(steps, 3);
  // Refused at the very first call, the load leaves the map empty, whatever the cancelled load
  // before it had entered.
  EXPECT_FALSE(LoadLogic(L"Data\\Logic\\logic.xml", infos, [] { return false; }));
  EXPECT_TRUE(infos.empty());
  // The developer reload answers true whatever the list does.
  EXPECT_TRUE(ReloadLogic(L"Data\\Logic\\logic.xml", infos, [] { return false; }));
}

TEST(EpisodeLoader, SelfIncludingTopFileIsReadOnce) {
  testsupport::CTempDir dir("logic-cycle");
  // Both Level entries name the file that is being read, once in another case. Each is refused
  // with its own error, and the file's back is still read.
  testsupport::WriteFile(dir / "DataLoc/Episodes/Self.xml",
                         "<E Name='Self'><Level File='self.XML'/><Level File='Self.xml'/>"
                         "<Back Name='B'><Actions><Action Name='a'><Open Type='Obj'/></Action></Actions></Back></E>");
  testsupport::WriteFile(dir / "DataLoc/Episodes/A.xml", "<E Name='A'><Level File='B.xml'/><Back Name='InA'/></E>");
  testsupport::WriteFile(dir / "DataLoc/Episodes/B.xml", "<E><Level File='C.xml'/><Back Name='InB'/></E>");
  testsupport::WriteFile(dir / "DataLoc/Episodes/C.xml", "<E><Level File='.\\A.xml'/><Back Name='InC'/></E>");
  testsupport::CCurrentDirGuard cd(dir.Path());
  CLogCapture log;
  SEpisodRecord record;
  ASSERT_TRUE(LoadEpisodeFile(L"Self.xml", record, true));
  EXPECT_EQ(record.Info.Backs.size(), 1u);
  EXPECT_EQ(log.Errors(), 2);

  // The loop closes three files deep: A, B, C, then A again under the spelling .\A.xml. The chain
  // adds one error to the two before it, and all three backs arrive.
  ASSERT_TRUE(LoadEpisodeFile(L"A.xml", record, true));
  EXPECT_EQ(record.Info.Backs.size(), 3u);
  EXPECT_EQ(log.Errors(), 3);
  EXPECT_TRUE(log.Contains("DataLoc\\Episodes\\.\\A.xml includes itself"));
}

// Base.xml is reached twice, through L and through R, but never from within itself. The cycle
// check must therefore look only at the chain of files now being read; refusing every file seen
// before would log an error here.
TEST(EpisodeLoader, DiamondIncludesAreNotCycles) {
  testsupport::CTempDir dir("logic-diamond");
  testsupport::WriteFile(dir / "DataLoc/Episodes/Top.xml",
                         "<E Name='T'><Level File='L.xml'/><Level File='R.xml'/><Back Name='Top'/></E>");
  testsupport::WriteFile(dir / "DataLoc/Episodes/L.xml", "<E><Level File='Base.xml'/></E>");
  testsupport::WriteFile(dir / "DataLoc/Episodes/R.xml", "<E><Level File='Base.xml'/></E>");
  testsupport::WriteFile(dir / "DataLoc/Episodes/Base.xml", "<E><End Value='2'/><Back Name='Base'/></E>");
  testsupport::CCurrentDirGuard cd(dir.Path());
  CLogCapture log;
  SEpisodRecord record;
  ASSERT_TRUE(LoadEpisodeFile(L"Top.xml", record, true));
  // Top and Base: reading Base.xml a second time adds no second entry.
  EXPECT_EQ(record.Info.Backs.size(), 2u);
  EXPECT_EQ(record.Info.End, 2);
  EXPECT_EQ(log.Errors(), 0);
}

}  // namespace
