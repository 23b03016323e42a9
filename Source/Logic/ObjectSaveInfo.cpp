/*
 * Keeps the saved properties of one named object in a record of fixed size. HasMask tells which
 * properties are set; the flags and a four-bit state share the bits of Values, while position,
 * integer and float have fields of their own. A setter marks the mask and stores the value, a
 * getter returns false for an unmarked property, and a clear method removes both mark and value.
 * Write and Read move the whole record, marked or not, in one fixed field order.
 */
#include "Logic/ObjectSaveInfo.h"

#include "Logic/BinaryStream.h"

namespace {

// Where the packed properties live inside Values.
constexpr uint32_t kVisibleBit = 1u << 0;
constexpr uint32_t kVisibleTriBit = 1u << 1;
constexpr uint32_t kUpdateBit = 1u << 2;
constexpr uint32_t kRender2DBit = 1u << 3;
constexpr uint32_t kTopRenderBit = 1u << 4;
constexpr uint32_t kAlwaysPickBit = 1u << 5;
// The state fills bits 28 to 31, clear of the flags in bits 0 to 5. Moving any of them changes the
// meaning of records already saved.
constexpr int kStateShift = 28;
constexpr uint32_t kStateBits = 0xFu << kStateShift;

// Setting 0 still marks the property, so "stored as off" differs from "not stored". Any value
// other than 0 counts as on: 5 reads back as 1.
void SetFlag(SObjectSaveInfo& r, uint32_t mask, uint32_t bit, int value) {
  r.HasMask |= mask;
  if (value != 0) {
    r.Values |= bit;
  } else {
    r.Values &= ~bit;
  }
}

// out is written only on success, so a caller can keep its default in it.
bool GetFlag(const SObjectSaveInfo& r, uint32_t mask, uint32_t bit, int& out) {
  if ((r.HasMask & mask) == 0) return false;
  out = (r.Values & bit) != 0 ? 1 : 0;
  return true;
}

// The value bits go along with the mark because Write stores Values whole, and a leftover bit
// would reach the file.
void ClearFlag(SObjectSaveInfo& r, uint32_t mask, uint32_t bit) {
  r.HasMask &= ~mask;
  r.Values &= ~bit;
}

}  // namespace

void SObjectSaveInfo::SetVisible(int value) { SetFlag(*this, OSP_VISIBLE, kVisibleBit, value); }
void SObjectSaveInfo::SetVisibleTri(int value) { SetFlag(*this, OSP_VISIBLE_TRI, kVisibleTriBit, value); }
void SObjectSaveInfo::SetUpdate(int value) { SetFlag(*this, OSP_UPDATE, kUpdateBit, value); }
void SObjectSaveInfo::SetRender2D(int value) { SetFlag(*this, OSP_RENDER_2D, kRender2DBit, value); }
void SObjectSaveInfo::SetTopRender(int value) { SetFlag(*this, OSP_TOP_RENDER, kTopRenderBit, value); }
void SObjectSaveInfo::SetAlwaysPick(int value) { SetFlag(*this, OSP_ALWAYS_PICK, kAlwaysPickBit, value); }

void SObjectSaveInfo::SetPosition(const qvxmath::Vec3& value) {
  HasMask |= OSP_POSITION;
  Position = value;
}

void SObjectSaveInfo::SetIntValue(int32_t value) {
  HasMask |= OSP_INT_VALUE;
  IntValue = value;
}

void SObjectSaveInfo::SetState(int value) {
  HasMask |= OSP_STATE;
  // Only the low four bits are kept: 5 becomes 0x50000000, while 18 is stored as 2 and -1 as 15.
  // The old state is cleared first, since OR alone would mix the two; the flags stay as they were.
  Values = (Values & ~kStateBits) | ((static_cast<uint32_t>(value) & 0xFu) << kStateShift);
}

void SObjectSaveInfo::SetFloatValue(float value) {
  HasMask |= OSP_FLOAT_VALUE;
  FloatValue = value;
}

bool SObjectSaveInfo::GetVisible(int& out) const { return GetFlag(*this, OSP_VISIBLE, kVisibleBit, out); }
bool SObjectSaveInfo::GetVisibleTri(int& out) const { return GetFlag(*this, OSP_VISIBLE_TRI, kVisibleTriBit, out); }
bool SObjectSaveInfo::GetUpdate(int& out) const { return GetFlag(*this, OSP_UPDATE, kUpdateBit, out); }
bool SObjectSaveInfo::GetRender2D(int& out) const { return GetFlag(*this, OSP_RENDER_2D, kRender2DBit, out); }
bool SObjectSaveInfo::GetTopRender(int& out) const { return GetFlag(*this, OSP_TOP_RENDER, kTopRenderBit, out); }
bool SObjectSaveInfo::GetAlwaysPick(int& out) const { return GetFlag(*this, OSP_ALWAYS_PICK, kAlwaysPickBit, out); }

bool SObjectSaveInfo::GetPosition(qvxmath::Vec3& out) const {
  if ((HasMask & OSP_POSITION) == 0) return false;
  out = Position;
  return true;
}

bool SObjectSaveInfo::GetIntValue(int32_t& out) const {
  if ((HasMask & OSP_INT_VALUE) == 0) return false;
  out = IntValue;
  return true;
}

bool SObjectSaveInfo::GetState(int& out) const {
  if ((HasMask & OSP_STATE) == 0) return false;
  out = static_cast<int>((Values & kStateBits) >> kStateShift);
  return true;
}

bool SObjectSaveInfo::GetFloatValue(float& out) const {
  if ((HasMask & OSP_FLOAT_VALUE) == 0) return false;
  out = FloatValue;
  return true;
}

void SObjectSaveInfo::ClearVisible() { ClearFlag(*this, OSP_VISIBLE, kVisibleBit); }
void SObjectSaveInfo::ClearVisibleTri() { ClearFlag(*this, OSP_VISIBLE_TRI, kVisibleTriBit); }
void SObjectSaveInfo::ClearUpdate() { ClearFlag(*this, OSP_UPDATE, kUpdateBit); }
void SObjectSaveInfo::ClearRender2D() { ClearFlag(*this, OSP_RENDER_2D, kRender2DBit); }
void SObjectSaveInfo::ClearTopRender() { ClearFlag(*this, OSP_TOP_RENDER, kTopRenderBit); }
void SObjectSaveInfo::ClearAlwaysPick() { ClearFlag(*this, OSP_ALWAYS_PICK, kAlwaysPickBit); }
void SObjectSaveInfo::ClearState() { ClearFlag(*this, OSP_STATE, kStateBits); }

// The coordinates are zeroed as well, because Write puts them out even when the property is not
// marked.
void SObjectSaveInfo::ClearPosition() {
  HasMask &= ~static_cast<uint32_t>(OSP_POSITION);
  Position = qvxmath::Vec3(0.0f, 0.0f, 0.0f);
}

void SObjectSaveInfo::ClearIntValue() {
  HasMask &= ~static_cast<uint32_t>(OSP_INT_VALUE);
  IntValue = 0;
}

void SObjectSaveInfo::ClearFloatValue() {
  HasMask &= ~static_cast<uint32_t>(OSP_FLOAT_VALUE);
  FloatValue = 0.0f;
}

// Stops at the first write that fails, so a false result may leave part of a record in the output.
bool SObjectSaveInfo::Write(CBinaryWriter& out) const {
  return out.WriteText(Name, kNameBytes) && out.WriteUInt32(HasMask) && out.WriteUInt32(Values) &&
         out.WriteInt32(IntValue) && out.WriteFloat(FloatValue) && out.WriteFloat(Position.x) &&
         out.WriteFloat(Position.y) && out.WriteFloat(Position.z);
}

bool SObjectSaveInfo::Read(CBinaryReader& in) {
  // A record is read whole or not at all, so a cut file never leaves half a
  // record behind.
  if (in.Remaining() < kRecordBytes) return false;
  // Order and types must mirror Write, and kRecordBytes has to cover the name and the seven
  // numbers after it, or the size check above no longer fits the record.
  return in.ReadText(Name, kNameBytes) && in.ReadUInt32(HasMask) && in.ReadUInt32(Values) && in.ReadInt32(IntValue) &&
         in.ReadFloat(FloatValue) && in.ReadFloat(Position.x) && in.ReadFloat(Position.y) && in.ReadFloat(Position.z);
}
