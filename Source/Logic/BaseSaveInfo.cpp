/*
 * Keeps a list of saved object records, each found by a name or an alternative name, and moves the
 * whole list to and from a binary stream. The named setters, getters and clears all go through
 * FindOrCreate: a setter makes a missing record, while a getter or clear does not. A record whose
 * last property is cleared leaves the list. On disk the list is a count followed by the records in
 * order, so Write and Read have to change together.
 */
#include "Logic/BaseSaveInfo.h"

#include <algorithm>

#include "Logic/BinaryStream.h"

namespace {

bool Given(const wchar_t* s) { return s != nullptr && s[0] != L'\0'; }

}  // namespace

bool SBaseSaveInfo::FindOrCreate(const wchar_t* name, const wchar_t* altName, SObjectSaveInfo*& out, bool create) {
  for (SObjectSaveInfo& r : Records) {
    // The first record that matches either name wins. If the alternative name fits record 0 and
    // the main name fits record 3, record 0 is returned. Null names are skipped, because a string
    // must not be compared with a null pointer.
    if ((name != nullptr && r.Name == name) || (altName != nullptr && r.Name == altName)) {
      out = &r;
      return true;
    }
  }
  if (!create) return false;
  // A new record takes the main name, or the alternative when the main one is null or empty. With
  // neither, nothing is created and the answer is false.
  const wchar_t* newName = Given(name) ? name : (Given(altName) ? altName : nullptr);
  if (newName == nullptr) return false;
  SObjectSaveInfo record;
  record.Name = newName;
  Records.push_back(record);
  // The pointer leads into Records itself, so it holds only until a record is added or erased.
  out = &Records.back();
  return true;
}

bool SBaseSaveInfo::Exists(const wchar_t* name, const wchar_t* altName) {
  SObjectSaveInfo* r = nullptr;
  return FindOrCreate(name, altName, r, false);
}

// The result tells whether a record of that name was replaced (true) or a new one added (false);
// false is not a failure. Replacing overwrites every value, including those the new record does
// not have set.
bool SBaseSaveInfo::PutRecord(const SObjectSaveInfo& record) {
  for (SObjectSaveInfo& r : Records) {
    if (r.Name == record.Name) {
      r.HasMask = record.HasMask;
      r.Values = record.Values;
      r.IntValue = record.IntValue;
      r.FloatValue = record.FloatValue;
      r.Position = record.Position;
      return true;
    }
  }
  Records.push_back(record);
  return false;
}

// Each setter creates the record when needed, so it returns false only if no record matches and
// both names are null or empty.
#define KEST_SAVE_SET(Op, Type)                                                     \
  bool SBaseSaveInfo::Op(const wchar_t* name, const wchar_t* altName, Type value) { \
    SObjectSaveInfo* r = nullptr;                                                   \
    if (!FindOrCreate(name, altName, r, true)) return false;                        \
    r->Op(value);                                                                   \
    return true;                                                                    \
  }
KEST_SAVE_SET(SetVisible, int)
KEST_SAVE_SET(SetState, int)
KEST_SAVE_SET(SetVisibleTri, int)
KEST_SAVE_SET(SetUpdate, int)
KEST_SAVE_SET(SetRender2D, int)
KEST_SAVE_SET(SetTopRender, int)
KEST_SAVE_SET(SetAlwaysPick, int)
KEST_SAVE_SET(SetIntValue, int32_t)
KEST_SAVE_SET(SetFloatValue, float)
KEST_SAVE_SET(SetPosition, const qvxmath::Vec3&)
#undef KEST_SAVE_SET

bool SBaseSaveInfo::GetRecord(SObjectSaveInfo& record) {
  // The caller fills in Name beforehand and gets the rest back; without a match the record stays
  // as it was.
  for (const SObjectSaveInfo& r : Records) {
    if (r.Name == record.Name) {
      record.HasMask = r.HasMask;
      record.Values = r.Values;
      record.IntValue = r.IntValue;
      record.FloatValue = r.FloatValue;
      record.Position = r.Position;
      return true;
    }
  }
  return false;
}

// A Get answers whether a record matches, stored property or not.
#define KEST_SAVE_GET(Op, Type)                                                    \
  bool SBaseSaveInfo::Op(const wchar_t* name, const wchar_t* altName, Type& out) { \
    SObjectSaveInfo* r = nullptr;                                                  \
    if (!FindOrCreate(name, altName, r, false)) return false;                      \
    r->Op(out);                                                                    \
    return true;                                                                   \
  }
KEST_SAVE_GET(GetVisible, int)
KEST_SAVE_GET(GetState, int)
KEST_SAVE_GET(GetVisibleTri, int)
KEST_SAVE_GET(GetUpdate, int)
KEST_SAVE_GET(GetRender2D, int)
KEST_SAVE_GET(GetTopRender, int)
KEST_SAVE_GET(GetAlwaysPick, int)
KEST_SAVE_GET(GetIntValue, int32_t)
KEST_SAVE_GET(GetFloatValue, float)
KEST_SAVE_GET(GetPosition, qvxmath::Vec3)
#undef KEST_SAVE_GET

bool SBaseSaveInfo::DeleteRecord(const wchar_t* name, const wchar_t* altName) {
  SObjectSaveInfo* r = nullptr;
  if (!FindOrCreate(name, altName, r, false)) return false;
  // The distance from the start of the storage turns the pointer into an index for erase.
  Records.erase(Records.begin() + (r - Records.data()));
  return true;
}

template <typename F>
void SBaseSaveInfo::ClearWith(const wchar_t* name, const wchar_t* altName, F clear) {
  SObjectSaveInfo* r = nullptr;
  if (!FindOrCreate(name, altName, r, false)) return;
  clear(*r);
  // An empty mask means no property is left, so the record is dropped and not saved. The pointer r
  // is no longer valid after this.
  if (r->HasMask == 0) Records.erase(Records.begin() + (r - Records.data()));
}

#define KEST_SAVE_CLEAR(Op)                                             \
  void SBaseSaveInfo::Op(const wchar_t* name, const wchar_t* altName) { \
    ClearWith(name, altName, [](SObjectSaveInfo& r) { r.Op(); });       \
  }
KEST_SAVE_CLEAR(ClearVisible)
KEST_SAVE_CLEAR(ClearVisibleTri)
KEST_SAVE_CLEAR(ClearUpdate)
KEST_SAVE_CLEAR(ClearRender2D)
KEST_SAVE_CLEAR(ClearTopRender)
KEST_SAVE_CLEAR(ClearAlwaysPick)
KEST_SAVE_CLEAR(ClearState)
KEST_SAVE_CLEAR(ClearPosition)
KEST_SAVE_CLEAR(ClearIntValue)
KEST_SAVE_CLEAR(ClearFloatValue)
#undef KEST_SAVE_CLEAR

bool SBaseSaveInfo::Write(CBinaryWriter& out) const {
  if (!out.WriteInt32(static_cast<int32_t>(Records.size()))) return false;
  for (const SObjectSaveInfo& r : Records) {
    if (!r.Write(out)) return false;
  }
  return true;
}

bool SBaseSaveInfo::Read(CBinaryReader& in) {
  // Old records go before anything is read, so a failed read leaves only those read up to the
  // failure, not the earlier list.
  Records.clear();
  int32_t count = 0;
  if (!in.ReadInt32(count)) return false;
  // A count of zero or below gives an empty list and counts as success; it also keeps the cast
  // below from turning a negative number into a huge one.
  if (count <= 0) return true;
  // Room is set aside only for the records the rest of the data can hold;
  // a larger count is a damaged file and ends in a short read.
  const size_t wanted = static_cast<size_t>(count);
  const size_t fits = in.Remaining() / SObjectSaveInfo::kRecordBytes;
  Records.reserve(std::min(wanted, fits));
  for (size_t i = 0; i < wanted; ++i) {
    SObjectSaveInfo r;
    if (!r.Read(in)) return false;
    Records.push_back(std::move(r));
  }
  return true;
}
