/*
 * Checks the binary layout of a saved episode state against bytes put together by hand. FullState
 * and FullBlockByHand describe the same state, once as objects and once as bytes, so a change to
 * one needs the same change in the other. Those bytes are compared with what WriteProgressBlock
 * gives and are then read back, whole and cut at every offset. Small extra blocks bring in huge,
 * negative and repeated entries. To restore progress, a block is first read into an empty state,
 * which ApplySaved then lays over the defaults.
 */
#include "Logic/ProgressBlock.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

namespace {

// The expected bytes are built here by hand, independently of the writer.
class CBytes {
 public:
  // Low byte first on any machine: -5 becomes FB FF FF FF. Returning the object lets calls be
  // chained in the order of the layout.
  CBytes& I(int32_t v) {
    const uint32_t u = static_cast<uint32_t>(v);
    for (int i = 0; i < 4; ++i) b.push_back(static_cast<uint8_t>(u >> (8 * i)));
    return *this;
  }
  // A 100-byte field of ASCII text.
  CBytes& T(const std::string& s) {
    // Fifty two-byte units, low byte first, the rest zero: "Key" takes 6 bytes and leaves 94
    // zeros. A text of 50 letters fills the field and has no terminator.
    for (size_t i = 0; i < 50; ++i) {
      b.push_back(i < s.size() ? static_cast<uint8_t>(s[i]) : 0);
      b.push_back(0);
    }
    return *this;
  }
  std::vector<uint8_t> b;
};

// Exactly as long as a text field, the longest text that is stored uncut.
const std::string kFifty(50, 'f');
const std::wstring kFiftyW(50, L'f');

// A state that touches every section and field.
SEpisodInfo FullState() {
  SEpisodInfo s;
  s.Name = L"Chapter1";
  s.CurrentBack = L"Back_2";
  s.HogMode = 1;
  s.Value1 = -5;
  s.Value2 = 7;
  s.End = 2;
  SBackProgress& b1 = s.Backs[L"Back_1"];
  b1.End = 1;
  b1.Beg = 0;
  // Listed out of order on purpose: the map sorts its keys, so R1 is written before R2.
  b1.RegionEnd = {{L"R2", 0}, {L"R1", 2}};
  SBackProgress& b2 = s.Backs[L"Back_2"];
  b2.End = 0;
  b2.Beg = 1;
  b2.RegionBeg = {{L"R9", 1}};
  s.SadanieSimple[L"find"] = {{L"Key", 1, L"tip_key"}, {L"Cup", 3, kFiftyW}};
  // An empty list still keeps its key in the block, followed by a count of 0.
  s.SadanieSimple[L"portal"] = {};
  SSadanieComplex box;
  box.Name = L"Box";
  box.State = 1;
  box.Mark = 1;
  box.Kusoks = {{1, 1, 2, L"piece one"}, {2, 0, 0, L""}, {3, 1, 0, kFiftyW}};
  box.Text = L"box_tip";
  s.SadanieComplex[L"hog"] = {box};
  SActionGroup g;
  g.Name = L"a_init";
  g.Ref = 1;
  g.Steps.resize(2);  // steps and branches are not stored
  g.Ret = 0;
  s.Actions.Groups[L"a_init"] = g;
  // The same g is changed and copied into one map after another, so each stored group also carries
  // two steps and Ret 0, which the writer has to leave out.
  g.Name = L"A_upper";
  g.Ref = 3;
  s.Actions.Groups[L"A_upper"] = g;
  g.Name = L"b";
  g.Ref = 0;
  s.Actions.Backs[L"Back_1"].Groups[L"b"] = g;
  g.Name = L"r";
  g.Ref = 2;
  s.Actions.Backs[L"Back_1"].Regions[L"R1"][L"r"] = g;
  // Naming the key is enough to create an empty entry, which is written as the name and two zero
  // counts.
  s.Actions.Backs[L"Back_2"];
  return s;
}

std::vector<uint8_t> FullBlockByHand() {
  CBytes x;
  // The head: two names and four numbers, 2 * 100 + 4 * 4 = 216 bytes.
  x.T("Chapter1").T("Back_2").I(1).I(-5).I(7).I(2);
  // Backs, in key order.
  x.I(2);
  // After the name come End and Beg, then the counted RegionEnd list and the counted RegionBeg
  // list, which is empty here.
  x.T("Back_1").I(1).I(0).I(2).T("R1").I(2).T("R2").I(0).I(0);
  x.T("Back_2").I(0).I(1).I(0).I(1).T("R9").I(1);
  // Simple tasks.
  x.I(2);
  x.T("find").I(2).T("Key").I(1).T("tip_key").T("Cup").I(3).T(kFifty);
  x.T("portal").I(0);
  // Complex tasks.
  x.I(1);
  x.T("hog").I(1).T("Box").I(1).I(1).I(3);
  x.I(1).I(1).I(2).T("piece one");
  x.I(2).I(0).I(0).T("");
  x.I(3).I(1).I(0).T(kFifty);
  x.T("box_tip");
  // Actions: "A_upper" sorts before "a_init".
  x.I(2).T("A_upper").T("A_upper").I(3).T("a_init").T("a_init").I(1);
  x.I(2);
  // Each back has its own groups first, then its regions with theirs. A group's key and its Name
  // are both stored, so every name appears twice.
  x.T("Back_1").I(1).T("b").T("b").I(0).I(1).T("R1").I(1).T("r").T("r").I(2);
  x.T("Back_2").I(0).I(0);
  return x.b;
}

std::vector<uint8_t> Write(const SEpisodInfo& s) {
  CBinaryWriter w;
  EXPECT_TRUE(WriteProgressBlock(w, s));
  return w.Data();
}

TEST(ProgressBlock, EmptyStateIs236Bytes) {
  SEpisodInfo s;
  s.Name = L"E";
  const std::vector<uint8_t> bytes = Write(s);
  // The head takes 216 bytes and the five empty sections take a 4-byte count each, 236 in all.
  ASSERT_EQ(bytes.size(), kEmptyProgressBlockBytes);
  CBytes x;
  // The 1 is End, which a new state starts with; the other numbers are 0.
  x.T("E").T("").I(0).I(0).I(0).I(1).I(0).I(0).I(0).I(0).I(0);
  EXPECT_EQ(bytes, x.b);
}

TEST(ProgressBlock, RecordSizes) {
  SBackProgress back;
  back.End = 3;
  back.Beg = 1;
  back.RegionEnd = {{L"A", 1}, {L"B", 0}};
  CBinaryWriter w;
  ASSERT_TRUE(back.Write(w));
  // A region entry is a 100-byte name and a 4-byte value, hence 104.
  EXPECT_EQ(w.Size(), 4 + 4 + 4 + 2 * 104 + 4u);

  SSadanieComplex c;
  c.Kusoks.resize(3);
  CBinaryWriter wc;
  ASSERT_TRUE(c.Write(wc));
  // Each piece is three numbers and a text, 3 * 4 + 100 = 112 bytes.
  EXPECT_EQ(wc.Size(), 100 + 4 + 4 + 4 + 3 * 112 + 100u);

  CBinaryWriter ws;
  const SSadanieSimple simple{L"n", 1, L"t"};
  ASSERT_TRUE(simple.Write(ws));
  EXPECT_EQ(ws.Size(), 204u);
  CBinaryWriter wk;
  ASSERT_TRUE(SSadanieKusok{}.Write(wk));
  EXPECT_EQ(wk.Size(), 112u);
  CBinaryWriter wg;
  SActionGroupMap groups;
  groups[L"g"].Name = L"g";
  ASSERT_TRUE(WriteActionGroupRefs(wg, groups));
  // One count, then key, Name and Ref: 100 + 100 + 4.
  EXPECT_EQ(wg.Size(), 4 + 204u);
}

TEST(ProgressBlock, FullBlockMatchesTheLayoutByteForByte) {
  const std::vector<uint8_t> expected = FullBlockByHand();
  const std::vector<uint8_t> written = Write(FullState());
  ASSERT_EQ(written.size(), expected.size());
  // The sizes are known to match by now, so the index fits both, and a failure names the first
  // offset that differs.
  for (size_t i = 0; i < expected.size(); ++i) ASSERT_EQ(written[i], expected[i]) << "offset " << i;

  CBinaryReader r(expected);
  SEpisodInfo back;
  ASSERT_TRUE(ReadProgressBlock(r, back));
  EXPECT_TRUE(r.AtEnd());
  // Writing the state again gives the same bytes, so reading loses nothing that the block holds.
  EXPECT_EQ(Write(back), expected);

  EXPECT_EQ(back.Name, L"Chapter1");
  EXPECT_EQ(back.Value1, -5);
  EXPECT_EQ(back.Backs.at(L"Back_1").RegionEnd.at(L"R1"), 2);
  EXPECT_EQ(back.Backs.at(L"Back_2").RegionBeg.at(L"R9"), 1);
  EXPECT_EQ(back.SadanieSimple.at(L"find")[1].Text, kFiftyW);  // a full field comes back whole
  EXPECT_TRUE(back.SadanieSimple.at(L"portal").empty());
  const SSadanieComplex& box = back.SadanieComplex.at(L"hog")[0];
  ASSERT_EQ(box.Kusoks.size(), 3u);
  EXPECT_EQ(box.Kusoks[0].Label, 2);
  EXPECT_EQ(box.Kusoks[0].Text, L"piece one");
  EXPECT_EQ(box.Kusoks[2].Text, kFiftyW);
  EXPECT_EQ(box.Text, L"box_tip");
  const SActionGroup& group = back.Actions.Groups.at(L"a_init");
  EXPECT_EQ(group.Ref, 1);
  EXPECT_EQ(group.Ret, 1);  // a read group has Ret 1 and nothing else
  EXPECT_TRUE(group.Steps.empty() && group.Ifs.empty());
  EXPECT_EQ(back.Actions.Backs.at(L"Back_1").Regions.at(L"R1").at(L"r").Ref, 2);
  EXPECT_TRUE(back.Actions.Backs.count(L"Back_2"));
}

TEST(ProgressBlock, RoundTripThroughApplySavedRestoresTheProgress) {
  SEpisodInfo def = FullState();
  // The defaults now differ from the saved state in two ways. The saved Ref 1 has to replace the
  // 9, while the steps must come from the defaults, as the block has none. A group that the
  // defaults lack is not brought back.
  def.Actions.Groups.erase(L"A_upper");
  def.Actions.Groups[L"a_init"].Ref = 9;
  SEpisodInfo saved;
  const std::vector<uint8_t> bytes = Write(FullState());
  CBinaryReader r(bytes);
  ASSERT_TRUE(ReadProgressBlock(r, saved));
  SEpisodInfo live = def;
  live.ApplySaved(saved);
  EXPECT_EQ(live.Actions.Groups.at(L"a_init").Ref, 1);
  EXPECT_EQ(live.Actions.Groups.at(L"a_init").Steps.size(), 2u);
  EXPECT_FALSE(live.Actions.Groups.count(L"A_upper"));
  EXPECT_EQ(live.GetSadanieSimpleState(L"find", L"Cup"), 3);
  EXPECT_EQ(live.CountRestKus(L"hog", L"Box"), 2);
  EXPECT_EQ(live.Backs.at(L"Back_1").RegionEnd.at(L"R1"), 2);
  EXPECT_EQ(live.Actions.Backs.at(L"Back_1").Regions.at(L"R1").at(L"r").Ref, 2);
}

TEST(ProgressBlock, LongNamesAreCutToTheField) {
  SEpisodInfo s;
  s.Name = std::wstring(49, L'n');
  s.CurrentBack = std::wstring(70, L'c');
  // Names longer than 50 are cut in keys too, so two backs alike in their first 50 letters would
  // share a key, and reading would keep the first.
  s.Backs[std::wstring(60, L'b')].End = 1;
  SEpisodInfo back;
  const std::vector<uint8_t> bytes = Write(s);
  CBinaryReader r(bytes);
  ASSERT_TRUE(ReadProgressBlock(r, back));
  EXPECT_EQ(back.Name, s.Name);
  EXPECT_EQ(back.CurrentBack, std::wstring(50, L'c'));
  EXPECT_TRUE(back.Backs.count(std::wstring(50, L'b')));
}

TEST(ProgressBlock, ShortReadsAtEveryOffset) {
  const std::vector<uint8_t> full = FullBlockByHand();
  // Section ends, found from the layout.
  const size_t headEnd = 216;
  // 216 + 4 for the count + 324 for Back_1 = 544. The later ends follow in the same way: 764, 1384
  // and 2040.
  const size_t firstBackEnd = headEnd + 4 + (100 + 12 + 2 * 104 + 4);
  const size_t backsEnd = firstBackEnd + (100 + 12 + 4 + 104);
  const size_t simpleEnd = backsEnd + 4 + (100 + 4 + 2 * 204) + (100 + 4);
  const size_t complexEnd = simpleEnd + 4 + 100 + 4 + (100 + 12 + 3 * 112 + 100);
  ASSERT_LT(complexEnd, full.size());

  for (size_t cut = 0; cut < full.size(); ++cut) {
    // The reader is told only the cut length, so each run sees a proper prefix of the block, and
    // every one of them has to fail.
    CBinaryReader r(full.data(), cut);
    SEpisodInfo s;
    s.SadanieSimple[L"stale"] = {};
    ASSERT_FALSE(ReadProgressBlock(r, s)) << "cut at " << cut;
    EXPECT_FALSE(s.SadanieSimple.count(L"stale"));  // the record was cleared first
    if (cut >= 100) EXPECT_EQ(s.Name, L"Chapter1") << cut;
    if (cut >= headEnd) EXPECT_EQ(s.End, 2) << cut;
    // Every entry read whole is kept; a cut entry is not entered.
    EXPECT_EQ(s.Backs.size(), cut >= backsEnd ? 2u : (cut >= firstBackEnd ? 1u : 0u)) << cut;
    if (cut >= simpleEnd) EXPECT_EQ(s.SadanieSimple.size(), 2u) << cut;
    if (cut < backsEnd) EXPECT_TRUE(s.SadanieSimple.empty()) << cut;
    if (cut >= complexEnd) EXPECT_EQ(s.SadanieComplex.size(), 1u) << cut;
    if (cut < complexEnd) EXPECT_TRUE(s.SadanieComplex.empty() && s.Actions.Groups.empty()) << cut;
  }
  // Cut inside the complex section: backs and simple tasks are there.
  CBinaryReader r(full.data(), simpleEnd + 150);
  SEpisodInfo s;
  // The cut lies 42 bytes into the name of Box, after a count, a key and a second count (4 + 100 +
  // 4 = 108 bytes).
  EXPECT_FALSE(ReadProgressBlock(r, s));
  EXPECT_EQ(s.Backs.size(), 2u);
  EXPECT_EQ(s.SadanieSimple.at(L"find").size(), 2u);
}

TEST(ProgressBlock, HugeCountsFailAtTheEndOfTheData) {
  // Three group records behind a count that claims two billion.
  CBytes x;
  // The count cannot be trusted for reserving memory or for looping to its end; reading has to
  // stop at the first record that is not there.
  x.T("E").T("").I(0).I(0).I(0).I(1).I(0).I(0).I(0).I(0x7fffffff);
  for (const char* key : {"g1", "g2", "g3"}) x.T(key).T(key).I(4);
  const auto start = std::chrono::steady_clock::now();
  CBinaryReader r(x.b);
  SEpisodInfo s;
  EXPECT_FALSE(ReadProgressBlock(r, s));
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(2));
  EXPECT_EQ(s.Actions.Groups.size(), 3u);

  // A count of 0 or below is an empty list.
  CBytes neg;
  // The counts are -3, -1, 0, -8 and -2, one for each section, and no records follow them.
  neg.T("E").T("").I(0).I(0).I(0).I(1).I(-3).I(-1).I(0).I(-8).I(-2);
  CBinaryReader rn(neg.b);
  EXPECT_TRUE(ReadProgressBlock(rn, s));
  // The state still held the three groups from the read above, so their absence also shows that
  // reading clears it first.
  EXPECT_TRUE(s.Backs.empty() && s.Actions.Groups.empty());
}

TEST(ProgressBlock, DuplicateKeysKeepTheFirstEntry) {
  CBytes x;
  x.T("E").T("").I(0).I(0).I(0).I(1);
  // The second B is dropped, but its bytes must still be read, or everything after it would be
  // taken from the wrong offset.
  x.I(2).T("B").I(5).I(0).I(0).I(0).T("B").I(6).I(0).I(0).I(0);
  x.I(0).I(0);
  x.I(2).T("k").T("name_one").I(1).T("k").T("name_two").I(2).I(0);
  CBinaryReader r(x.b);
  SEpisodInfo s;
  ASSERT_TRUE(ReadProgressBlock(r, s));
  EXPECT_EQ(s.Backs.at(L"B").End, 5);
  ASSERT_EQ(s.Actions.Groups.size(), 1u);
  EXPECT_EQ(s.Actions.Groups.at(L"k").Name, L"name_one");  // the key and the Name are separate fields
}

}  // namespace
