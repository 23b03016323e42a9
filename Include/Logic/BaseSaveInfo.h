#pragma once
// The saved object properties of one scene or close-up: a list of records in
// the order they were made, found by exact name. A scene passes an object's
// model name and its click-mesh name; either may be null.
#include <cstdint>
#include <vector>

#include "Logic/ObjectSaveInfo.h"

struct SBaseSaveInfo {
  std::vector<SObjectSaveInfo> Records;

  // The first record named name or altName; with create and no match a new
  // record is made, named name (or altName when name is null or empty).
  virtual bool FindOrCreate(const wchar_t* name, const wchar_t* altName, SObjectSaveInfo*& out, bool create);
  virtual bool Exists(const wchar_t* name, const wchar_t* altName);
  // Overwrites the values of the record of the same name (true) or appends
  // a copy (false).
  virtual bool PutRecord(const SObjectSaveInfo& record);

  // Make the record when missing and store the value; false only when
  // neither name is given.
  virtual bool SetVisible(const wchar_t* name, const wchar_t* altName, int value);
  virtual bool SetState(const wchar_t* name, const wchar_t* altName, int value);
  virtual bool SetVisibleTri(const wchar_t* name, const wchar_t* altName, int value);
  virtual bool SetUpdate(const wchar_t* name, const wchar_t* altName, int value);
  virtual bool SetRender2D(const wchar_t* name, const wchar_t* altName, int value);
  virtual bool SetTopRender(const wchar_t* name, const wchar_t* altName, int value);
  virtual bool SetAlwaysPick(const wchar_t* name, const wchar_t* altName, int value);
  virtual bool SetIntValue(const wchar_t* name, const wchar_t* altName, int32_t value);
  virtual bool SetFloatValue(const wchar_t* name, const wchar_t* altName, float value);
  virtual bool SetPosition(const wchar_t* name, const wchar_t* altName, const qvxmath::Vec3& value);

  // Copies the values of the record of the same name into record.
  virtual bool GetRecord(SObjectSaveInfo& record);
  // True when a record matches; out is written only when the property is stored.
  virtual bool GetVisible(const wchar_t* name, const wchar_t* altName, int& out);
  virtual bool GetState(const wchar_t* name, const wchar_t* altName, int& out);
  virtual bool GetVisibleTri(const wchar_t* name, const wchar_t* altName, int& out);
  virtual bool GetUpdate(const wchar_t* name, const wchar_t* altName, int& out);
  virtual bool GetRender2D(const wchar_t* name, const wchar_t* altName, int& out);
  virtual bool GetTopRender(const wchar_t* name, const wchar_t* altName, int& out);
  virtual bool GetAlwaysPick(const wchar_t* name, const wchar_t* altName, int& out);
  virtual bool GetIntValue(const wchar_t* name, const wchar_t* altName, int32_t& out);
  virtual bool GetFloatValue(const wchar_t* name, const wchar_t* altName, float& out);
  virtual bool GetPosition(const wchar_t* name, const wchar_t* altName, qvxmath::Vec3& out);

  virtual bool DeleteRecord(const wchar_t* name, const wchar_t* altName);

  // Clear the property on the matching record; a record left with nothing
  // stored is removed.
  virtual void ClearVisible(const wchar_t* name, const wchar_t* altName);
  virtual void ClearVisibleTri(const wchar_t* name, const wchar_t* altName);
  virtual void ClearUpdate(const wchar_t* name, const wchar_t* altName);
  virtual void ClearRender2D(const wchar_t* name, const wchar_t* altName);
  virtual void ClearTopRender(const wchar_t* name, const wchar_t* altName);
  virtual void ClearAlwaysPick(const wchar_t* name, const wchar_t* altName);
  virtual void ClearState(const wchar_t* name, const wchar_t* altName);
  virtual void ClearPosition(const wchar_t* name, const wchar_t* altName);
  virtual void ClearIntValue(const wchar_t* name, const wchar_t* altName);
  virtual void ClearFloatValue(const wchar_t* name, const wchar_t* altName);

  // The object list block: int32 count, then the 128-byte records.
  virtual bool Write(CBinaryWriter& out) const;
  virtual bool Read(CBinaryReader& in);

 private:
  template <typename F>
  void ClearWith(const wchar_t* name, const wchar_t* altName, F clear);
};
