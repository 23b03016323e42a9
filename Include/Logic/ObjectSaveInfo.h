#pragma once
// The saved properties of one scene object. HasMask tells which properties
// are stored; the boolean ones and the state are packed into Values.
#include <cstddef>
#include <cstdint>
#include <string>

#include "qvxmath/Vec3.h"

class CBinaryWriter;
class CBinaryReader;

// HasMask bits, one per property.
enum EObjectSaveProperty : uint32_t {
  OSP_VISIBLE = 0x1,
  OSP_VISIBLE_TRI = 0x2,
  OSP_POSITION = 0x4,
  OSP_UPDATE = 0x8,
  OSP_INT_VALUE = 0x10,
  OSP_STATE = 0x20,
  OSP_FLOAT_VALUE = 0x40,
  OSP_RENDER_2D = 0x80,
  OSP_TOP_RENDER = 0x100,
  OSP_ALWAYS_PICK = 0x200,
};

struct SObjectSaveInfo {
  // Size of a record in the profile file, and of its name field.
  static constexpr size_t kRecordBytes = 128;
  static constexpr size_t kNameBytes = 100;

  std::wstring Name;
  uint32_t HasMask = 0;
  uint32_t Values = 0;
  int32_t IntValue = 0;
  float FloatValue = 0.0f;
  qvxmath::Vec3 Position;

  // A boolean property stores 1 for any non-zero value; the state keeps its
  // low four bits.
  void SetVisible(int value);
  void SetVisibleTri(int value);
  void SetPosition(const qvxmath::Vec3& value);
  void SetUpdate(int value);
  void SetIntValue(int32_t value);
  void SetState(int value);
  void SetFloatValue(float value);
  void SetRender2D(int value);
  void SetTopRender(int value);
  void SetAlwaysPick(int value);

  // False, out untouched, when the property is not stored.
  bool GetVisible(int& out) const;
  bool GetVisibleTri(int& out) const;
  bool GetPosition(qvxmath::Vec3& out) const;
  bool GetUpdate(int& out) const;
  bool GetIntValue(int32_t& out) const;
  bool GetState(int& out) const;
  bool GetFloatValue(float& out) const;
  bool GetRender2D(int& out) const;
  bool GetTopRender(int& out) const;
  bool GetAlwaysPick(int& out) const;

  // Clear the property's bit and zero its value.
  void ClearVisible();
  void ClearVisibleTri();
  void ClearPosition();
  void ClearUpdate();
  void ClearIntValue();
  void ClearState();
  void ClearFloatValue();
  void ClearRender2D();
  void ClearTopRender();
  void ClearAlwaysPick();

  // The 128-byte record: name field, mask, values, int, float, x, y, z.
  bool Write(CBinaryWriter& out) const;
  bool Read(CBinaryReader& in);
};
