// Scene save records: the packed property layout, finding records by either
// name, clearing, and the object list and scene-save blocks.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>

#include "Logic/BackSaveInfo.h"
#include "Logic/BaseSaveInfo.h"
#include "Logic/BinaryStream.h"
#include "Logic/ObjectSaveInfo.h"

namespace {

// Reads a little-endian value without a bounds check, so callers assert the buffer size first.
// Each byte is widened to uint32_t before the shift, since a byte of 0x80 or more shifted by 24 as
// an int would reach the sign bit.
uint32_t U32At(const std::vector<uint8_t>& b, size_t at) {
  return uint32_t(b[at]) | uint32_t(b[at + 1]) << 8 | uint32_t(b[at + 2]) << 16 | uint32_t(b[at + 3]) << 24;
}

// One row of the table below. mask is the property's bit in HasMask, which says whether it is
// stored, and valuesBit is its bit in Values, which holds what is stored. The member pointers let
// one test body run every property.
struct SBoolProperty {
  const char* name;
  uint32_t mask;
  uint32_t valuesBit;
  void (SObjectSaveInfo::*set)(int);
  bool (SObjectSaveInfo::*get)(int&) const;
  void (SObjectSaveInfo::*clear)();
};

// The two numberings drift apart: Update is 0x8 in HasMask but bit 2 in Values. The masks skip
// 0x4, 0x10, 0x20 and 0x40, which belong to Position, IntValue, State and FloatValue, while the
// boolean value bits run from 0 to 5 without gaps.
const SBoolProperty kBoolProperties[] = {
    {"Visible", 0x1, 1u << 0, &SObjectSaveInfo::SetVisible, &SObjectSaveInfo::GetVisible,
     &SObjectSaveInfo::ClearVisible},
    {"VisibleTri", 0x2, 1u << 1, &SObjectSaveInfo::SetVisibleTri, &SObjectSaveInfo::GetVisibleTri,
     &SObjectSaveInfo::ClearVisibleTri},
    {"Update", 0x8, 1u << 2, &SObjectSaveInfo::SetUpdate, &SObjectSaveInfo::GetUpdate, &SObjectSaveInfo::ClearUpdate},
    {"Render2D", 0x80, 1u << 3, &SObjectSaveInfo::SetRender2D, &SObjectSaveInfo::GetRender2D,
     &SObjectSaveInfo::ClearRender2D},
    {"TopRender", 0x100, 1u << 4, &SObjectSaveInfo::SetTopRender, &SObjectSaveInfo::GetTopRender,
     &SObjectSaveInfo::ClearTopRender},
    {"AlwaysPick", 0x200, 1u << 5, &SObjectSaveInfo::SetAlwaysPick, &SObjectSaveInfo::GetAlwaysPick,
     &SObjectSaveInfo::ClearAlwaysPick},
};

}  // namespace

TEST(ObjectSaveRecord, BooleanPropertiesUseTheirOwnMaskAndValueBits) {
  for (const SBoolProperty& p : kBoolProperties) {
    SCOPED_TRACE(p.name);
    SObjectSaveInfo r;
    int out = 42;
    // On a record without the property the getter answers false and must not touch the output; 42
    // is there to reveal a write.
    EXPECT_FALSE((r.*p.get)(out));
    EXPECT_EQ(out, 42);

    (r.*p.set)(7);  // any non-zero value stores 1
    EXPECT_EQ(r.HasMask, p.mask);
    EXPECT_EQ(r.Values, p.valuesBit);
    ASSERT_TRUE((r.*p.get)(out));
    EXPECT_EQ(out, 1);

    (r.*p.set)(0);
    // The mask bit stays set, which keeps "stored as 0" apart from "not stored".
    EXPECT_EQ(r.HasMask, p.mask);
    EXPECT_EQ(r.Values, 0u);
    ASSERT_TRUE((r.*p.get)(out));
    EXPECT_EQ(out, 0);

    // Every bit is set first, so the clear has to drop its own bit and no other. For Update the
    // result is 0xFFFFFFFB.
    r.Values = 0xFFFFFFFFu;
    (r.*p.clear)();
    EXPECT_EQ(r.HasMask, 0u);
    EXPECT_EQ(r.Values, ~p.valuesBit);
  }
}

TEST(ObjectSaveRecord, StateKeepsFourBitsInTheTopOfValues) {
  SObjectSaveInfo r;
  r.SetVisible(1);
  r.SetAlwaysPick(1);
  // 19 is binary 10011. Only the low four bits are kept, giving 3, and they are stored in bits 28
  // to 31 as 0x30000000.
  r.SetState(19);
  // The same 0x21 means different things in the two fields: Visible and State in HasMask, but
  // Visible and AlwaysPick in Values.
  EXPECT_EQ(r.HasMask, 0x21u | 0x200u);
  EXPECT_EQ(r.Values, 0x30000021u);
  int state = -1;
  ASSERT_TRUE(r.GetState(state));
  EXPECT_EQ(state, 3);
  // All four state bits become 1. Reading gives 15 and not -1, so the value is taken out without
  // sign extension.
  r.SetState(-1);
  ASSERT_TRUE(r.GetState(state));
  EXPECT_EQ(state, 15);
  r.ClearState();
  EXPECT_EQ(r.Values, 0x21u);  // bits 0 to 5 survive
  EXPECT_FALSE(r.GetState(state));
}

TEST(ObjectSaveRecord, NumericPropertiesAndTheirClears) {
  SObjectSaveInfo r;
  r.SetIntValue(-9);
  r.SetFloatValue(2.5f);
  r.SetPosition(qvxmath::Vec3(1, 2, 3));
  // These three properties have fields of their own, so they set mask bits but leave Values at 0.
  EXPECT_EQ(r.HasMask, 0x10u | 0x40u | 0x4u);
  EXPECT_EQ(r.Values, 0u);
  qvxmath::Vec3 p;
  ASSERT_TRUE(r.GetPosition(p));
  EXPECT_EQ(p.z, 3.0f);
  r.ClearPosition();
  r.ClearIntValue();
  r.ClearFloatValue();
  EXPECT_EQ(r.HasMask, 0u);
  // A clear also zeroes the field itself, so no old number is left behind for code that reads or
  // writes the field directly.
  EXPECT_EQ(r.IntValue, 0);
  EXPECT_EQ(r.FloatValue, 0.0f);
  EXPECT_EQ(r.Position.x, 0.0f);
  int32_t i = 5;
  EXPECT_FALSE(r.GetIntValue(i));
  EXPECT_EQ(i, 5);
}

// The layout is the name in 100 bytes (50 UTF-16 units), then HasMask at 100, Values at 104,
// IntValue at 108, FloatValue at 112 and Position from 116 to 127. Saved files depend on these
// offsets.
TEST(ObjectSaveRecord, RecordIs128BytesAtFixedOffsets) {
  SObjectSaveInfo r;
  r.Name = L"Door";
  r.SetVisible(1);
  r.SetState(2);
  r.SetIntValue(-2);
  r.SetFloatValue(1.0f);
  r.SetPosition(qvxmath::Vec3(0.5f, -1.0f, 4.0f));
  CBinaryWriter w;
  ASSERT_TRUE(r.Write(w));
  const std::vector<uint8_t>& b = w.Data();
  ASSERT_EQ(b.size(), 128u);
  EXPECT_EQ(b[0], 'D');
  EXPECT_EQ(b[1], 0);
  EXPECT_EQ(b[6], 'r');
  EXPECT_EQ(b[8], 0);               // zero unit after the name
  EXPECT_EQ(U32At(b, 100), 0x75u);  // Visible, Position, IntValue, State, FloatValue
  // State 2 shifted into the top four bits gives 0x20000000, and Visible adds bit 0.
  EXPECT_EQ(U32At(b, 104), 0x20000001u);
  // -2 in two's complement. The values after it are the IEEE single patterns of 1.0, 0.5, -1.0 and
  // 4.0.
  EXPECT_EQ(U32At(b, 108), 0xFFFFFFFEu);
  EXPECT_EQ(U32At(b, 112), 0x3F800000u);
  EXPECT_EQ(U32At(b, 116), 0x3F000000u);
  EXPECT_EQ(U32At(b, 120), 0xBF800000u);
  EXPECT_EQ(U32At(b, 124), 0x40800000u);

  SObjectSaveInfo back;
  CBinaryReader in(b);
  ASSERT_TRUE(back.Read(in));
  EXPECT_EQ(back.Name, L"Door");
  EXPECT_EQ(back.Values, 0x20000001u);
  EXPECT_EQ(back.Position.y, -1.0f);

  // A record cut short is not read at all.
  SObjectSaveInfo cut;
  CBinaryReader shortIn(b.data(), 127);
  EXPECT_FALSE(cut.Read(shortIn));
  // The reader has not moved, so the full 128 bytes are checked for before any field is taken.
  EXPECT_EQ(shortIn.Offset(), 0u);
}

TEST(ObjectSaveRecord, LongNamesAreCutTo50UnitsAndReadBackCut) {
  SObjectSaveInfo r;
  r.Name = std::wstring(49, L'a');
  SObjectSaveInfo r2;
  // Cut to 50 units, this name fills its field and leaves no room for a closing zero. Reading must
  // stop at the field's end, or it would run on into HasMask.
  r2.Name = std::wstring(60, L'b');
  CBinaryWriter w;
  ASSERT_TRUE(r.Write(w) && r2.Write(w));
  CBinaryReader in(w.Data());
  SObjectSaveInfo a, b;
  ASSERT_TRUE(a.Read(in) && b.Read(in));
  EXPECT_EQ(a.Name, r.Name);
  EXPECT_EQ(b.Name, std::wstring(50, L'b'));
}

TEST(BaseSaveInfo, NameAndAltNameMatching) {
  SBaseSaveInfo s;
  // A new record takes the first name. altName is only a second name to search by and is not
  // stored, which is why the lookup of X and T below finds nothing.
  ASSERT_TRUE(s.SetVisible(L"M", L"T", 0));
  ASSERT_EQ(s.Records.size(), 1u);
  EXPECT_EQ(s.Records[0].Name, L"M");
  EXPECT_EQ(s.Records[0].HasMask, 0x1u);
  EXPECT_EQ(s.Records[0].Values, 0u);
  int out = 9;
  EXPECT_FALSE(s.GetVisible(L"X", L"T", out));
  EXPECT_EQ(out, 9);
  EXPECT_TRUE(s.GetVisible(nullptr, L"M", out));
  EXPECT_EQ(out, 0);

  SBaseSaveInfo t;
  ASSERT_TRUE(t.SetVisible(nullptr, L"T", 1));
  // No record is called M, so the search goes on to T and adds State to that record. Its name
  // stays T and no second record appears.
  ASSERT_TRUE(t.SetState(L"M", L"T", 4));  // found through altName
  ASSERT_EQ(t.Records.size(), 1u);
  EXPECT_EQ(t.Records[0].Name, L"T");
  EXPECT_EQ(t.Records[0].HasMask, 0x21u);

  // An empty name falls back to altName; two missing names store nothing.
  SBaseSaveInfo u;
  ASSERT_TRUE(u.SetUpdate(L"", L"Mesh", 1));
  EXPECT_EQ(u.Records[0].Name, L"Mesh");
  EXPECT_FALSE(u.SetUpdate(nullptr, nullptr, 1));
  EXPECT_FALSE(u.SetUpdate(L"", L"", 1));
  EXPECT_EQ(u.Records.size(), 1u);
  // Names compare exactly.
  EXPECT_FALSE(u.Exists(L"mesh", nullptr));
}

// At this level the result says only that a record was found, unlike the getter of a single
// record, which answers false here. Callers must set the output beforehand to notice a property
// that is not stored.
TEST(BaseSaveInfo, GetOnARecordWithoutThePropertyAnswersTrueAndLeavesOut) {
  SBaseSaveInfo s;
  s.SetPosition(L"Box", nullptr, qvxmath::Vec3(1, 1, 1));
  int state = 11;
  EXPECT_TRUE(s.GetState(L"Box", nullptr, state));
  EXPECT_EQ(state, 11);
}

TEST(BaseSaveInfo, ClearRemovesARecordOnlyWhenNothingIsLeft) {
  SBaseSaveInfo s;
  s.SetVisible(L"A", nullptr, 1);
  s.SetVisible(L"B", nullptr, 1);
  s.SetPosition(L"B", nullptr, qvxmath::Vec3(1, 2, 3));
  s.SetVisible(L"C", nullptr, 1);
  // Visible was all that A held, so its record goes. B still holds Position (0x4) and stays, and
  // clearing an unknown name does nothing.
  s.ClearVisible(L"A", nullptr);
  s.ClearVisible(L"B", nullptr);
  s.ClearVisible(L"Nobody", nullptr);
  ASSERT_EQ(s.Records.size(), 2u);
  EXPECT_EQ(s.Records[0].Name, L"B");
  EXPECT_EQ(s.Records[0].HasMask, 0x4u);
  EXPECT_EQ(s.Records[1].Name, L"C");  // order of the others kept
  // Deletes the whole record although Position is still stored in it. The result tells whether a
  // record was there.
  EXPECT_TRUE(s.DeleteRecord(L"B", nullptr));
  EXPECT_FALSE(s.DeleteRecord(L"B", nullptr));
  ASSERT_EQ(s.Records.size(), 1u);
}

TEST(BaseSaveInfo, PutAndGetRecordByName) {
  SBaseSaveInfo s;
  s.SetVisible(L"A", nullptr, 1);
  SObjectSaveInfo r;
  r.Name = L"A";
  r.SetState(5);
  r.SetIntValue(3);
  // Replaces the record as a whole instead of merging: HasMask becomes 0x30 (State and IntValue),
  // and the Visible bit set earlier is lost.
  EXPECT_TRUE(s.PutRecord(r));
  ASSERT_EQ(s.Records.size(), 1u);
  EXPECT_EQ(s.Records[0].HasMask, 0x30u);
  EXPECT_EQ(s.Records[0].IntValue, 3);
  r.Name = L"B";
  // False means that no record had this name and a new one was appended. It is not a failure.
  EXPECT_FALSE(s.PutRecord(r));
  EXPECT_EQ(s.Records.size(), 2u);

  SObjectSaveInfo q;
  q.Name = L"A";
  // The Name in the argument is the search key and the other fields are filled in. When nothing
  // matches, the argument is left as it was.
  EXPECT_TRUE(s.GetRecord(q));
  EXPECT_EQ(q.HasMask, 0x30u);
  SObjectSaveInfo none;
  none.Name = L"Z";
  none.IntValue = 8;
  EXPECT_FALSE(s.GetRecord(none));
  EXPECT_EQ(none.IntValue, 8);
}

// The block is a 4-byte count followed by 128 bytes per record, so three records take 388 bytes.
TEST(BaseSaveInfo, ObjectListBlockKeepsOrderAndDuplicatesAndStopsAtAShortRead) {
  SBaseSaveInfo s;
  s.SetVisible(L"Z", nullptr, 1);
  s.SetVisible(L"A", nullptr, 0);
  // Pushed directly, because the setters would find the existing Z and change it instead of adding
  // a second one.
  s.Records.push_back(s.Records[0]);  // a repeated name is kept on reading
  CBinaryWriter w;
  ASSERT_TRUE(s.Write(w));
  ASSERT_EQ(w.Size(), 4u + 3 * 128u);

  SBaseSaveInfo r;
  CBinaryReader in(w.Data());
  ASSERT_TRUE(r.Read(in));
  ASSERT_EQ(r.Records.size(), 3u);
  EXPECT_EQ(r.Records[0].Name, L"Z");
  EXPECT_EQ(r.Records[1].Name, L"A");
  EXPECT_EQ(r.Records[2].Name, L"Z");

  SBaseSaveInfo cut;
  // One byte short, so the third record cannot be read. The call fails but leaves the first two in
  // place, and callers must go by the result, not by the list.
  CBinaryReader shortIn(w.Data().data(), w.Size() - 1);
  EXPECT_FALSE(cut.Read(shortIn));
  EXPECT_EQ(cut.Records.size(), 2u);  // what was read whole stays
}

TEST(BaseSaveInfo, HugeOrNegativeCounts) {
  // Only the count is in the stream. Zero and negative counts are valid empty lists, while the
  // largest one fails at its first record for lack of bytes. The old record is gone in all three
  // cases.
  for (int32_t count : {-5, 0, 0x7FFFFFFF}) {
    SCOPED_TRACE(count);
    CBinaryWriter w;
    w.WriteInt32(count);
    SBaseSaveInfo s;
    s.SetVisible(L"Old", nullptr, 1);
    CBinaryReader in(w.Data());
    EXPECT_EQ(s.Read(in), count <= 0);
    EXPECT_TRUE(s.Records.empty());
  }
}

TEST(BackSaveInfo, RegionOperationsMakeTheRegionEntryEvenWhenReading) {
  SBackSaveInfo b;
  int out = 3;
  // The lookup fails but still enters R1. Clearing and deleting do the same for R2 and R3, so
  // three regions exist before anything is stored in one.
  EXPECT_FALSE(b.GetVisibleInRegion(L"R1", L"M", nullptr, out));
  ASSERT_EQ(b.Regions.size(), 1u);
  EXPECT_TRUE(b.Regions.at(L"R1").Records.empty());
  b.ClearStateInRegion(L"R2", L"M", nullptr);
  EXPECT_FALSE(b.DeleteRecordInRegion(L"R3", L"M", nullptr));
  EXPECT_EQ(b.Regions.size(), 3u);
  EXPECT_TRUE(b.Objects.Records.empty());

  // The plain forms act on the level's own objects only.
  EXPECT_TRUE(b.SetVisible(L"M", nullptr, 1));
  EXPECT_FALSE(b.ExistsInRegion(L"R1", L"M", nullptr));
  EXPECT_TRUE(b.Exists(L"M", nullptr));
  EXPECT_TRUE(b.SetStateInRegion(L"r1", L"M", nullptr, 2));  // region names compare exactly
  EXPECT_EQ(b.Regions.size(), 4u);

  SBaseSaveInfo* entry = nullptr;
  ASSERT_TRUE(b.FindOrCreateRegion(L"R1", entry));
  // The pointer leads to the entry inside Regions and not to a copy, so changes made through it
  // reach the save.
  EXPECT_EQ(entry, &b.Regions.at(L"R1"));
}

TEST(BackSaveInfo, SceneSaveBlockLayoutAndRegionOrder) {
  SBackSaveInfo b;
  b.SetVisible(L"Lamp", nullptr, 1);
  // Zeta is entered before Alpha on purpose: regions are written in name order, not in order of
  // creation.
  b.SetVisibleInRegion(L"Zeta", L"Key", nullptr, 1);
  b.SetStateInRegion(L"Alpha", L"Box", nullptr, 2);
  b.SetStateInRegion(L"Alpha", L"Lid", nullptr, 3);
  int unused = 0;
  b.GetVisibleInRegion(L"Mid", L"X", nullptr, unused);  // leaves an empty region
  CBinaryWriter w;
  ASSERT_TRUE(b.Write(w));
  const std::vector<uint8_t>& d = w.Data();
  // Objects (4 + 128), region count, then Alpha (60 + 4 + 2*128), Mid (60 + 4), Zeta (60 + 4 + 128).
  ASSERT_EQ(d.size(), 132u + 4 + 320 + 64 + 192);
  // The offsets add up as follows: region count at 132, Alpha's name at 136, its record count at
  // 196, its two records from 200 to 455, Mid's name at 456 and count at 516, and Zeta's name at
  // 520.
  EXPECT_EQ(U32At(d, 132), 3u);
  EXPECT_EQ(d[136], 'A');
  EXPECT_EQ(U32At(d, 196), 2u);
  EXPECT_EQ(d[456], 'M');
  EXPECT_EQ(U32At(d, 516), 0u);  // the empty region is stored with no records
  EXPECT_EQ(d[520], 'Z');

  SBackSaveInfo r;
  CBinaryReader in(d);
  ASSERT_TRUE(r.Read(in));
  ASSERT_EQ(r.Regions.size(), 3u);
  auto it = r.Regions.begin();
  EXPECT_EQ(it->first, L"Alpha");
  ASSERT_EQ(it->second.Records.size(), 2u);
  EXPECT_EQ(it->second.Records[0].Name, L"Box");
  EXPECT_EQ(it->second.Records[1].Name, L"Lid");
  EXPECT_EQ((++it)->first, L"Mid");
  EXPECT_EQ((++it)->first, L"Zeta");
  ASSERT_EQ(r.Objects.Records.size(), 1u);
  EXPECT_EQ(r.Objects.Records[0].Name, L"Lamp");

  CBinaryWriter again;
  ASSERT_TRUE(r.Write(again));
  // Writing what was read gives the same bytes, so no field is lost and the order is stable.
  EXPECT_EQ(again.Data(), d);

  // Cut anywhere: refused.
  for (size_t n : {size_t(0), size_t(131), size_t(135), size_t(200), d.size() - 1}) {
    // The lengths end before the first count, inside Lamp's record, inside the region count, right
    // after Alpha's record count, and one byte before the end.
    SBackSaveInfo c;
    CBinaryReader shortIn(d.data(), n);
    EXPECT_FALSE(c.Read(shortIn)) << n;
  }
}

// The block is built by hand because a map cannot hold one region name twice. The file counts two
// regions, but only the first entry of a name is kept.
TEST(BackSaveInfo, RepeatedRegionNameKeepsTheFirstEntryAndLongNamesAreCut) {
  CBinaryWriter w;
  w.WriteInt32(0);  // no level objects
  w.WriteInt32(2);
  SBaseSaveInfo first, second;
  first.SetVisible(L"One", nullptr, 1);
  second.SetVisible(L"Two", nullptr, 1);
  w.WriteText(L"Same", 60);
  first.Write(w);
  w.WriteText(L"Same", 60);
  second.Write(w);
  SBackSaveInfo b;
  CBinaryReader in(w.Data());
  ASSERT_TRUE(b.Read(in));
  ASSERT_EQ(b.Regions.size(), 1u);
  EXPECT_EQ(b.Regions.at(L"Same").Records[0].Name, L"One");

  SBackSaveInfo longName;
  // The region name field is 60 bytes, or 30 UTF-16 units, so 40 units come back as 30. Region
  // names must differ within their first 30 units to return as separate entries.
  longName.SetVisibleInRegion(std::wstring(40, L'r').c_str(), L"K", nullptr, 1);
  CBinaryWriter lw;
  ASSERT_TRUE(longName.Write(lw));
  SBackSaveInfo cut;
  CBinaryReader lin(lw.Data());
  ASSERT_TRUE(cut.Read(lin));
  ASSERT_EQ(cut.Regions.size(), 1u);
  EXPECT_EQ(cut.Regions.begin()->first, std::wstring(30, L'r'));
}
