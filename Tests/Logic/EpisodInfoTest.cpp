/*
 * Checks the progress record of an episode: lists of simple and piece-built tasks kept by tag,
 * countdown counters for backs and their regions, and action groups held at three levels. A test
 * fills a record of its own, changes it through the methods, then reads it back both through
 * queries and straight from the containers, so silent insertions show up too. Steps within a test
 * build on each other, and moving a line changes the values expected after it. The last test lays
 * a saved record over a definition and checks which side each part comes from.
 */
#include "Logic/EpisodInfo.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// The steps are identical and are only ever counted here, so two groups differ by name, Ref and
// number of steps. The caller picks the map key separately, and it has to match the name by hand.
SActionGroup MakeGroup(const std::wstring& name, int ref, int steps = 1) {
  SActionGroup g;
  g.Name = name;
  g.Ref = ref;
  for (int i = 0; i < steps; ++i) {
    SActionStep s;
    s.Verb = AV_OPEN;
    s.par1 = name + L"_step";
    g.Steps.push_back(s);
  }
  return g;
}

// Pieces get ids from 1 in list order, and the list gives their Present values: {1, 0} makes piece
// 1 present and piece 2 already gone.
SSadanieComplex MakeComplex(const std::wstring& name, std::initializer_list<int> present) {
  SSadanieComplex c;
  c.Name = name;
  c.State = SADANIE_OPEN;
  int id = 1;
  for (int p : present) c.Kusoks.push_back(SSadanieKusok{id++, p, 0, L""});
  return c;
}

TEST(EpisodInfo, SimpleTasks) {
  SEpisodInfo info;
  // An unknown task reads as 0. The setter's result tells whether the entry already existed: false
  // for the first call, which appends Key, and true for the second, which changes it.
  EXPECT_EQ(info.GetSadanieSimpleState(L"find", L"Key"), 0);
  EXPECT_FALSE(info.SetSadanieSimpleState(L"find", L"Key", SADANIE_OPEN));  // appended
  EXPECT_TRUE(info.SetSadanieSimpleState(L"find", L"Key", SADANIE_DELETED));
  EXPECT_EQ(info.GetSadanieSimpleState(L"find", L"Key"), SADANIE_DELETED);
  EXPECT_EQ(info.GetSadanieSimpleState(L"find", L"key"), 0);  // names keep their case
  EXPECT_EQ(info.GetSadanieSimpleState(L"Find", L"Key"), 0);  // so do tags
  EXPECT_EQ(info.GetSadanieSimpleState(L"push", L"Key"), 0);

  // Key is already stored at index 0 as deleted, so this add replaces it there, and four adds
  // leave four entries instead of five.
  info.AddSadanieSimple(L"find", SSadanieSimple{L"Key", SADANIE_OPEN, L"tip_key"});
  info.AddSadanieSimple(L"find", SSadanieSimple{L"Rope", SADANIE_OPEN, L"tip_rope"});
  info.AddSadanieSimple(L"find", SSadanieSimple{L"Cup", SADANIE_VISIBLE, L"tip_cup"});
  info.AddSadanieSimple(L"find", SSadanieSimple{L"Coin", SADANIE_OPEN, L""});
  ASSERT_EQ(info.SadanieSimple.at(L"find").size(), 4u);  // Key was overwritten in place
  EXPECT_EQ(info.SadanieSimple.at(L"find")[0].Text, L"tip_key");

  // The last open entry with a text, searched from the end.
  std::wstring text;
  // From the end, Coin is open but has no text and Cup is not open, so Rope at index 1 is the
  // answer, ahead of the open Key at index 0.
  ASSERT_TRUE(info.GetLastOpenSadanieSimpleText(L"find", text));
  EXPECT_EQ(text, L"tip_rope");
  // Opening Key again (remove, then add) moves it to the end.
  ASSERT_TRUE(info.RemoveSadanieSimple(L"find", L"Key"));
  EXPECT_FALSE(info.RemoveSadanieSimple(L"find", L"Key"));
  // With the old entry removed there is nothing to overwrite, so the order becomes Rope, Cup,
  // Coin, Key and the search from the end meets Key first.
  info.AddSadanieSimple(L"find", SSadanieSimple{L"Key", SADANIE_OPEN, L"tip_key"});
  ASSERT_TRUE(info.GetLastOpenSadanieSimpleText(L"find", text));
  EXPECT_EQ(text, L"tip_key");
  EXPECT_FALSE(info.GetLastOpenSadanieSimpleText(L"push", text));

  info.SetSadanieSimpleText(L"find", L"Coin", L"tip_coin");
  // Setting a text never adds a task: Nothing is unknown, and the size check below still finds
  // four entries.
  info.SetSadanieSimpleText(L"find", L"Nothing", L"x");
  const SSadanieSimple* coin = nullptr;
  // An ASSERT stops the test here on failure, because the next line would otherwise read through a
  // null pointer.
  ASSERT_TRUE(info.FindSadanieSimple(L"find", L"Coin", coin));
  EXPECT_EQ(coin->Text, L"tip_coin");
  EXPECT_EQ(info.SadanieSimple.at(L"find").size(), 4u);
  EXPECT_FALSE(info.RemoveSadanieSimple(L"portal", L"Coin"));
  EXPECT_FALSE(info.SadanieSimple.count(L"portal"));  // queries never create a list
}

TEST(EpisodInfo, ComplexTasksAndPieces) {
  SEpisodInfo info;
  // Unlike the simple setter, which appends an unknown name, this one returns false and adds no
  // task.
  EXPECT_FALSE(info.SetSadanieComplexState(L"hog", L"Box", SADANIE_DELETED));
  ASSERT_TRUE(info.SadanieComplex.count(L"hog"));  // an empty list is made, nothing else
  EXPECT_TRUE(info.SadanieComplex.at(L"hog").empty());

  info.AddSadanieComplex(L"hog", MakeComplex(L"Box", {1, 1, 1}));
  EXPECT_EQ(info.CountRestKus(L"hog", L"Box"), 3);
  EXPECT_FALSE(info.IsLastKusok(L"hog", L"Box", 1));
  EXPECT_TRUE(info.RemoveKusok(L"hog", L"Box", 1));
  EXPECT_FALSE(info.RemoveKusok(L"hog", L"Box", 9));
  EXPECT_TRUE(info.RemoveKusok(L"hog", L"Box", 2));
  EXPECT_EQ(info.CountRestKus(L"hog", L"Box"), 1);
  EXPECT_TRUE(info.IsLastKusok(L"hog", L"Box", 3));
  // The result follows how many pieces are left, not whether the asked one is present. With only
  // piece 3 remaining, ids 3 and 1 both give true, while 9 gives false because Box has no such
  // piece.
  EXPECT_TRUE(info.IsLastKusok(L"hog", L"Box", 1));  // its own piece is gone, one other remains
  EXPECT_FALSE(info.IsLastKusok(L"hog", L"Box", 9));
  EXPECT_FALSE(info.IsSadanieComplexEmpty(L"hog", L"Box"));
  info.RemoveKusok(L"hog", L"Box", 3);
  EXPECT_TRUE(info.IsSadanieComplexEmpty(L"hog", L"Box"));
  // An unknown task is not empty, although its rest count is 0, so the two queries cannot stand in
  // for each other.
  EXPECT_FALSE(info.IsSadanieComplexEmpty(L"hog", L"Bag"));
  EXPECT_EQ(info.CountRestKus(L"hog", L"Bag"), 0);
  EXPECT_EQ(info.SadanieComplex.at(L"hog")[0].Kusoks.size(), 3u);  // removing only clears Present

  EXPECT_TRUE(info.SetSadanieComplexState(L"hog", L"Box", SADANIE_DELETED));
  EXPECT_EQ(info.GetSadanieComplexState(L"hog", L"Box"), SADANIE_DELETED);
  EXPECT_EQ(info.GetSadanieComplexState(L"hog", L"box"), 0);

  // Adding an entry of the same name replaces every member.
  SSadanieComplex fresh = MakeComplex(L"Box", {1, 0});
  // The new entry differs from the stored one in piece count, Mark and Text, so a merge of old and
  // new would show in the checks below.
  fresh.Mark = 1;
  fresh.Text = L"t";
  info.AddSadanieComplex(L"hog", fresh);
  ASSERT_EQ(info.SadanieComplex.at(L"hog").size(), 1u);
  EXPECT_EQ(info.SadanieComplex.at(L"hog")[0].Kusoks.size(), 2u);
  EXPECT_EQ(info.SadanieComplex.at(L"hog")[0].Mark, 1);
  info.SetSadanieComplexText(L"hog", L"Box", L"t2");
  EXPECT_EQ(info.SadanieComplex.at(L"hog")[0].Text, L"t2");

  std::wstring text;
  // A known piece with no text still gives true, even when it is not present. Id 3 existed only in
  // the replaced entry, so it now gives false.
  EXPECT_TRUE(info.GetKusokText(L"hog", L"Box", 2, text));
  EXPECT_TRUE(text.empty());
  EXPECT_FALSE(info.GetKusokText(L"hog", L"Box", 3, text));
  const std::wstring fifty(50, L'x');
  info.SetKusokText(L"hog", L"Box", 2, fifty + L"yz");  // cut to the piece's 50 units
  ASSERT_TRUE(info.GetKusokText(L"hog", L"Box", 2, text));
  EXPECT_EQ(text, fifty);

  EXPECT_TRUE(info.RemoveSadanieComplex(L"hog", L"Box"));
  EXPECT_FALSE(info.RemoveSadanieComplex(L"hog", L"Box"));
}

TEST(EpisodInfo, BackAndRegionCounters) {
  SEpisodInfo info;
  SBackProgress back;
  // Both counters run down to 0. End at 0 means the back has ended, while Beg above 0 means its
  // beginning is still due.
  back.End = 2;
  back.Beg = 1;
  back.RegionEnd[L"R"] = 1;
  back.RegionBeg[L"R"] = 1;
  info.Backs[L"Back_1"] = back;

  // A back or region the episode does not know counts as ended and due.
  EXPECT_TRUE(info.IsBackEnded(L"Back_9"));
  EXPECT_TRUE(info.HasBackBeg(L"Back_9"));
  EXPECT_TRUE(info.IsRegionEnded(L"Back_9", L"R"));
  EXPECT_TRUE(info.IsRegionEnded(L"Back_1", L"Q"));
  // Names keep their case, so back_1 is an unknown back and counts as ended while Back_1, with End
  // 2, does not. A mistyped name therefore reads as finished instead of failing.
  EXPECT_TRUE(info.IsBackEnded(L"back_1"));

  EXPECT_FALSE(info.IsBackEnded(L"Back_1"));
  // End goes 2, 1, 0, and only the second call ends the back. Beg is separate and stays at 1 until
  // its own decrement.
  info.DecBackEnd(L"Back_1");
  EXPECT_FALSE(info.IsBackEnded(L"Back_1"));
  info.DecBackEnd(L"Back_1");
  EXPECT_TRUE(info.IsBackEnded(L"Back_1"));
  EXPECT_TRUE(info.HasBackBeg(L"Back_1"));
  info.DecBackBeg(L"Back_1");
  EXPECT_FALSE(info.HasBackBeg(L"Back_1"));

  EXPECT_FALSE(info.IsRegionEnded(L"Back_1", L"R"));
  info.DecRegionEnd(L"Back_1", L"R");
  EXPECT_TRUE(info.IsRegionEnded(L"Back_1", L"R"));
  info.SetRegionEnd(L"Back_1", L"R", 4);
  EXPECT_EQ(info.Backs.at(L"Back_1").RegionEnd.at(L"R"), 4);
  // A negative value is stored as 0, replacing the 4 set before.
  info.SetRegionEnd(L"Back_1", L"R", -3);
  EXPECT_EQ(info.Backs.at(L"Back_1").RegionEnd.at(L"R"), 0);
  info.DecRegionBeg(L"Back_1", L"R");
  EXPECT_EQ(info.Backs.at(L"Back_1").RegionBeg.at(L"R"), 0);

  // Setters on missing entries change nothing.
  info.SetRegionEnd(L"Back_1", L"Q", 5);
  info.DecRegionEnd(L"Back_9", L"R");
  info.DecBackEnd(L"Back_9");
  // The sizes are compared because a lookup with operator[] would quietly insert the missing back
  // or region.
  EXPECT_EQ(info.Backs.size(), 1u);
  EXPECT_EQ(info.Backs.at(L"Back_1").RegionEnd.size(), 1u);

  SBackProgress* found = nullptr;
  ASSERT_TRUE(info.FindBackProgress(L"Back_1", found));
  // The pointer leads to the stored entry, not to a copy, so this write changes the record itself.
  found->End = 7;
  EXPECT_EQ(info.Backs.at(L"Back_1").End, 7);
  EXPECT_FALSE(info.FindBackProgress(L"Back_9", found));
}

TEST(EpisodInfo, ClearKeepsNameAndValues) {
  SEpisodInfo info;
  info.Name = L"E";
  info.CurrentBack = L"Back_1";
  info.HogMode = 1;
  info.Value1 = 4;
  info.Value2 = 5;
  // Clear sets End to 1, not 0, so it starts from 0 here to make the reset visible.
  info.End = 0;
  info.Backs[L"B"] = {};
  info.SadanieSimple[L"find"] = {};
  info.SadanieComplex[L"hog"] = {};
  info.Actions.Groups[L"g"] = MakeGroup(L"g", 1);
  info.Actions.Backs[L"B"] = {};
  info.Clear();
  EXPECT_EQ(info.Name, L"E");
  EXPECT_EQ(info.Value1, 4);
  EXPECT_EQ(info.Value2, 5);
  EXPECT_EQ(info.End, 1);
  EXPECT_EQ(info.HogMode, 0);
  EXPECT_TRUE(info.CurrentBack.empty());
  EXPECT_TRUE(info.Backs.empty() && info.SadanieSimple.empty() && info.SadanieComplex.empty());
  EXPECT_TRUE(info.Actions.Groups.empty() && info.Actions.Backs.empty());
}

TEST(EpisodInfo, GroupLookupsHandOutTheGroup) {
  SEpisodActions actions;
  actions.Groups[L"a_init"] = MakeGroup(L"a_init", 1);
  actions.Backs[L"Back_1"].Groups[L"a_back"] = MakeGroup(L"a_back", 2);
  actions.Backs[L"Back_1"].Regions[L"R"][L"a_region"] = MakeGroup(L"a_region", 3);

  SActionGroup* g = nullptr;
  ASSERT_TRUE(actions.FindGroup(L"a_init", g));
  g->Ref = 0;
  EXPECT_EQ(actions.Groups.at(L"a_init").Ref, 0);
  EXPECT_FALSE(actions.FindGroup(L"A_INIT", g));
  ASSERT_TRUE(actions.FindBackGroup(L"Back_1", L"a_back", g));
  EXPECT_EQ(g->Ref, 2);
  EXPECT_FALSE(actions.FindBackGroup(L"Back_2", L"a_back", g));
  // Each lookup searches its own level only: an episode group is not found through a back, nor a
  // back group through a region.
  EXPECT_FALSE(actions.FindBackGroup(L"Back_1", L"a_init", g));
  ASSERT_TRUE(actions.FindRegionGroup(L"Back_1", L"R", L"a_region", g));
  EXPECT_EQ(g->Ref, 3);
  EXPECT_FALSE(actions.FindRegionGroup(L"Back_1", L"S", L"a_region", g));
  EXPECT_FALSE(actions.FindRegionGroup(L"Back_1", L"R", L"a_back", g));
}

TEST(EpisodInfo, PrefixAndPartnerRules) {
  // The two results are separate, since a name can hold the item and still offer no partner.
  struct SCase {
    const wchar_t* group;
    const wchar_t* item;
    bool prefixed;
    const wchar_t* partner;  // null: none
  };
  // An item must fill a whole part between underscores, and a partner exists only when exactly two
  // parts follow the prefix. In gpanel_mc_door_keyring_key the first "key" begins keyring, so the
  // match fails despite the whole key after it.
  const SCase cases[] = {
      {L"gpanel_mc_key_door", L"key", true, L"door"},
      {L"gpanel_mc_door_key", L"key", true, L"door"},
      {L"gpanel_mc_keys_door", L"key", false, nullptr},
      {L"gpanel_mc_a_b_c", L"a", true, nullptr},                // three parts
      {L"GPANEL_MC_key_door", L"key", true, L"door"},           // the prefix ignores case
      {L"gpanel_mc_Key_door", L"key", false, nullptr},          // the item does not
      {L"gpanel_mc_door_keyring_key", L"key", false, nullptr},  // only the first occurrence counts
      {L"gpanel_mckey_door", L"key", false, nullptr},
      {L"gpanel_mcx_key_door", L"key", true, L"door"},  // the parts start after the first "_"
      {L"gpanel_mc_key", L"key", true, nullptr},
      {L"gpanel_m", L"key", false, nullptr},
      {L"other_key_door", L"key", false, nullptr},
  };
  for (const SCase& c : cases) {
    SEpisodActions actions;
    actions.Groups[c.group] = MakeGroup(c.group, 1);
    EXPECT_EQ(actions.HasPrefixedGroup(L"gpanel_mc", c.item), c.prefixed) << std::wstring(c.group);
    // Starting from a non-empty value proves that a failed search empties the output.
    std::wstring partner = L"stale";
    EXPECT_EQ(actions.FindCombinePartner(L"gpanel_mc", c.item, partner), c.partner != nullptr) << std::wstring(c.group);
    EXPECT_EQ(partner, c.partner ? c.partner : L"") << std::wstring(c.group);
  }

  // With no item any name with the prefix qualifies; backs and regions are searched too.
  SEpisodActions actions;
  EXPECT_FALSE(actions.HasPrefixedGroup(L"gpanel_mc", L""));
  actions.Backs[L"B"].Regions[L"R"][L"gpanel_mc_rope_hook"] = MakeGroup(L"gpanel_mc_rope_hook", 1);
  EXPECT_TRUE(actions.HasPrefixedGroup(L"gpanel_mc", L""));
  EXPECT_TRUE(actions.HasPrefixedGroup(L"gpanel_mc", L"hook"));
  std::wstring partner;
  EXPECT_TRUE(actions.FindCombinePartner(L"gpanel_mc", L"hook", partner));
  EXPECT_EQ(partner, L"rope");
  // The episode's own groups come first.
  actions.Groups[L"gpanel_mc_hook_net"] = MakeGroup(L"gpanel_mc_hook_net", 1);
  // Both hook_net and the region's rope_hook now match, so the answer changes from rope to net.
  EXPECT_TRUE(actions.FindCombinePartner(L"gpanel_mc", L"hook", partner));
  EXPECT_EQ(partner, L"net");
}

TEST(EpisodInfo, ApplySavedTakesStateAndOnlyTheRunCounters) {
  SEpisodInfo def;
  def.Name = L"E";
  def.End = 3;
  // This side has Ref 1 and two steps, the saved side Ref 2 and none, so ending with Ref 2 and two
  // steps proves that only the counter was copied.
  def.Actions.Groups[L"kept"] = MakeGroup(L"kept", 1, 2);
  def.Actions.Groups[L"unsaved"] = MakeGroup(L"unsaved", 4);
  def.Actions.Backs[L"B"].Groups[L"back_g"] = MakeGroup(L"back_g", 1);
  def.Actions.Backs[L"B"].Regions[L"R"][L"reg_g"] = MakeGroup(L"reg_g", 1);
  def.Actions.Backs[L"C"].Groups[L"c_g"] = MakeGroup(L"c_g", 5);
  def.Backs[L"B"].End = 2;

  SEpisodInfo saved;
  saved.Name = L"Saved";
  saved.CurrentBack = L"B";
  saved.HogMode = 1;
  saved.Value1 = 11;
  saved.Value2 = 12;
  saved.End = 0;
  saved.Backs[L"X"].End = 1;
  saved.SadanieSimple[L"find"].push_back({L"Key", SADANIE_DELETED, L""});
  saved.SadanieComplex[L"hog"].push_back(MakeComplex(L"Box", {0}));
  SActionGroup ref2;
  ref2.Name = L"kept";
  ref2.Ref = 2;
  saved.Actions.Groups[L"kept"] = ref2;
  saved.Actions.Groups[L"only_saved"] = ref2;
  // A saved Ref of 0 has to be copied like any other value, not taken as absent.
  saved.Actions.Backs[L"B"].Groups[L"back_g"].Ref = 0;
  saved.Actions.Backs[L"B"].Regions[L"R"][L"reg_g"].Ref = 7;
  saved.Actions.Backs[L"Z"].Groups[L"z"].Ref = 3;

  SEpisodInfo live = def;
  live.ApplySaved(saved);
  EXPECT_EQ(live.Name, L"Saved");
  EXPECT_EQ(live.CurrentBack, L"B");
  EXPECT_EQ(live.HogMode, 1);
  EXPECT_EQ(live.Value1, 11);
  EXPECT_EQ(live.Value2, 12);
  EXPECT_EQ(live.End, 0);
  // Backs are replaced as a whole, so the definition's B disappears. Action groups are matched by
  // name instead: those only in the definition keep their Ref, and those only in the save are
  // dropped.
  ASSERT_EQ(live.Backs.size(), 1u);
  EXPECT_TRUE(live.Backs.count(L"X"));
  EXPECT_EQ(live.GetSadanieSimpleState(L"find", L"Key"), SADANIE_DELETED);
  EXPECT_TRUE(live.IsSadanieComplexEmpty(L"hog", L"Box"));

  const SActionGroup& kept = live.Actions.Groups.at(L"kept");
  EXPECT_EQ(kept.Ref, 2);
  EXPECT_EQ(kept.Steps.size(), 2u);  // the definition's steps stay
  EXPECT_EQ(live.Actions.Groups.at(L"unsaved").Ref, 4);
  EXPECT_FALSE(live.Actions.Groups.count(L"only_saved"));
  EXPECT_EQ(live.Actions.Backs.at(L"B").Groups.at(L"back_g").Ref, 0);
  EXPECT_EQ(live.Actions.Backs.at(L"B").Regions.at(L"R").at(L"reg_g").Ref, 7);
  EXPECT_EQ(live.Actions.Backs.at(L"C").Groups.at(L"c_g").Ref, 5);
  EXPECT_FALSE(live.Actions.Backs.count(L"Z"));

  // Applied to itself, the record stays as it was.
  SEpisodInfo self = live;
  // Source and target are the same object here, so clearing the target before copying would lose
  // the backs.
  self.ApplySaved(self);
  EXPECT_EQ(self.Backs.size(), 1u);
  EXPECT_EQ(self.Actions.Groups.at(L"kept").Steps.size(), 2u);
}

}  // namespace
