/*
 * Holds what a saved game remembers about the objects of a level, split by where they stand: in
 * the level itself or in one of its close-ups. A call first settles which SBaseSaveInfo it works
 * on, picked by region name or simply the level's own, and the rest is an operation on that one
 * list. Write and Read move both parts to and from the binary save as one block. Calls made before
 * a save can change its size, because asking about a region that has no entry yet adds one, and
 * Write then counts it too.
 */
#pragma once
// The saved state of one level: its own object list and one list per
// close-up shown over it, ordered by exact region name.
#include <map>
#include <string>

#include "Logic/BaseSaveInfo.h"

struct SBackSaveInfo {
  // Width of the name field in the save block, the same for each region however short its name:
  // three regions spend 180 bytes on names. Changing it moves everything behind the first name, so
  // saves written with the old width no longer line up.
  static constexpr size_t kRegionNameBytes = 60;

  // Keys compare by exact code units, so names that differ only in case are two regions with
  // separate lists. The order of the map is also the order in the save, which makes the output
  // independent of the order in which regions were first used.
  std::map<std::wstring, SBaseSaveInfo> Regions;
  // Kept apart from Regions, so one object name can have a record in both without a clash:
  // SetVisible on "Door" works on this list, while SetVisibleInRegion with "Desk" and "Door" works
  // on the list stored under "Desk".
  SBaseSaveInfo Objects;

  // Each operation of the object list comes twice: the region form makes the
  // region's entry when it is missing (reading ones included) and acts on it;
  // the plain form acts on the level's own objects.
  virtual bool ExistsInRegion(const wchar_t* region, const wchar_t* name, const wchar_t* altName);
  virtual bool Exists(const wchar_t* name, const wchar_t* altName);
  virtual bool PutRecordInRegion(const wchar_t* region, const SObjectSaveInfo& record);
  // No name is passed beside the record, so the record itself has to say which object it
  // describes.
  virtual bool PutRecord(const SObjectSaveInfo& record);
  virtual bool SetVisibleInRegion(const wchar_t* region, const wchar_t* name, const wchar_t* altName, int value);
  virtual bool SetVisible(const wchar_t* name, const wchar_t* altName, int value);
  virtual bool SetStateInRegion(const wchar_t* region, const wchar_t* name, const wchar_t* altName, int value);
  virtual bool SetState(const wchar_t* name, const wchar_t* altName, int value);
  virtual bool SetVisibleTriInRegion(const wchar_t* region, const wchar_t* name, const wchar_t* altName, int value);
  virtual bool SetVisibleTri(const wchar_t* name, const wchar_t* altName, int value);
  virtual bool SetUpdateInRegion(const wchar_t* region, const wchar_t* name, const wchar_t* altName, int value);
  virtual bool SetUpdate(const wchar_t* name, const wchar_t* altName, int value);
  virtual bool SetRender2DInRegion(const wchar_t* region, const wchar_t* name, const wchar_t* altName, int value);
  virtual bool SetRender2D(const wchar_t* name, const wchar_t* altName, int value);
  virtual bool SetTopRenderInRegion(const wchar_t* region, const wchar_t* name, const wchar_t* altName, int value);
  virtual bool SetTopRender(const wchar_t* name, const wchar_t* altName, int value);
  virtual bool SetAlwaysPickInRegion(const wchar_t* region, const wchar_t* name, const wchar_t* altName, int value);
  virtual bool SetAlwaysPick(const wchar_t* name, const wchar_t* altName, int value);
  virtual bool SetIntValueInRegion(const wchar_t* region, const wchar_t* name, const wchar_t* altName, int32_t value);
  virtual bool SetIntValue(const wchar_t* name, const wchar_t* altName, int32_t value);
  virtual bool SetFloatValueInRegion(const wchar_t* region, const wchar_t* name, const wchar_t* altName, float value);
  virtual bool SetFloatValue(const wchar_t* name, const wchar_t* altName, float value);
  virtual bool SetPositionInRegion(const wchar_t* region, const wchar_t* name, const wchar_t* altName,
                                   const qvxmath::Vec3& value);
  virtual bool SetPosition(const wchar_t* name, const wchar_t* altName, const qvxmath::Vec3& value);
  virtual bool GetRecordInRegion(const wchar_t* region, SObjectSaveInfo& record);
  // The record goes in as well as out: with no name parameter, the object to look for can only be
  // given by what the caller has already put in it.
  virtual bool GetRecord(SObjectSaveInfo& record);
  virtual bool GetVisibleInRegion(const wchar_t* region, const wchar_t* name, const wchar_t* altName, int& out);
  // The value arrives in "out" and the bool is a separate answer, so testing the return alone does
  // not tell whether the object is visible. The other getters with an "out" share this form.
  virtual bool GetVisible(const wchar_t* name, const wchar_t* altName, int& out);
  virtual bool GetStateInRegion(const wchar_t* region, const wchar_t* name, const wchar_t* altName, int& out);
  virtual bool GetState(const wchar_t* name, const wchar_t* altName, int& out);
  virtual bool GetVisibleTriInRegion(const wchar_t* region, const wchar_t* name, const wchar_t* altName, int& out);
  virtual bool GetVisibleTri(const wchar_t* name, const wchar_t* altName, int& out);
  virtual bool GetUpdateInRegion(const wchar_t* region, const wchar_t* name, const wchar_t* altName, int& out);
  virtual bool GetUpdate(const wchar_t* name, const wchar_t* altName, int& out);
  virtual bool GetRender2DInRegion(const wchar_t* region, const wchar_t* name, const wchar_t* altName, int& out);
  virtual bool GetRender2D(const wchar_t* name, const wchar_t* altName, int& out);
  virtual bool GetTopRenderInRegion(const wchar_t* region, const wchar_t* name, const wchar_t* altName, int& out);
  virtual bool GetTopRender(const wchar_t* name, const wchar_t* altName, int& out);
  virtual bool GetAlwaysPickInRegion(const wchar_t* region, const wchar_t* name, const wchar_t* altName, int& out);
  virtual bool GetAlwaysPick(const wchar_t* name, const wchar_t* altName, int& out);
  virtual bool GetIntValueInRegion(const wchar_t* region, const wchar_t* name, const wchar_t* altName, int32_t& out);
  virtual bool GetIntValue(const wchar_t* name, const wchar_t* altName, int32_t& out);
  virtual bool GetFloatValueInRegion(const wchar_t* region, const wchar_t* name, const wchar_t* altName, float& out);
  virtual bool GetFloatValue(const wchar_t* name, const wchar_t* altName, float& out);
  virtual bool GetPositionInRegion(const wchar_t* region, const wchar_t* name, const wchar_t* altName,
                                   qvxmath::Vec3& out);
  virtual bool GetPosition(const wchar_t* name, const wchar_t* altName, qvxmath::Vec3& out);
  virtual bool DeleteRecordInRegion(const wchar_t* region, const wchar_t* name, const wchar_t* altName);
  virtual bool DeleteRecord(const wchar_t* name, const wchar_t* altName);
  virtual void ClearVisibleInRegion(const wchar_t* region, const wchar_t* name, const wchar_t* altName);
  // Unlike the setters, the Clear operations return nothing, so a caller that must know whether
  // the object has a record has to ask separately.
  virtual void ClearVisible(const wchar_t* name, const wchar_t* altName);
  virtual void ClearVisibleTriInRegion(const wchar_t* region, const wchar_t* name, const wchar_t* altName);
  virtual void ClearVisibleTri(const wchar_t* name, const wchar_t* altName);
  virtual void ClearUpdateInRegion(const wchar_t* region, const wchar_t* name, const wchar_t* altName);
  virtual void ClearUpdate(const wchar_t* name, const wchar_t* altName);
  virtual void ClearRender2DInRegion(const wchar_t* region, const wchar_t* name, const wchar_t* altName);
  virtual void ClearRender2D(const wchar_t* name, const wchar_t* altName);
  virtual void ClearTopRenderInRegion(const wchar_t* region, const wchar_t* name, const wchar_t* altName);
  virtual void ClearTopRender(const wchar_t* name, const wchar_t* altName);
  virtual void ClearAlwaysPickInRegion(const wchar_t* region, const wchar_t* name, const wchar_t* altName);
  virtual void ClearAlwaysPick(const wchar_t* name, const wchar_t* altName);
  virtual void ClearStateInRegion(const wchar_t* region, const wchar_t* name, const wchar_t* altName);
  virtual void ClearState(const wchar_t* name, const wchar_t* altName);
  virtual void ClearPositionInRegion(const wchar_t* region, const wchar_t* name, const wchar_t* altName);
  virtual void ClearPosition(const wchar_t* name, const wchar_t* altName);
  virtual void ClearIntValueInRegion(const wchar_t* region, const wchar_t* name, const wchar_t* altName);
  virtual void ClearIntValue(const wchar_t* name, const wchar_t* altName);
  virtual void ClearFloatValueInRegion(const wchar_t* region, const wchar_t* name, const wchar_t* altName);
  virtual void ClearFloatValue(const wchar_t* name, const wchar_t* altName);

  // The region's entry, inserted empty when missing; always true.
  bool FindOrCreateRegion(const wchar_t* region, SBaseSaveInfo*& out);

  // The scene-save block: the level's object list, the region count, then
  // each region's 60-byte name and object list in name order.
  bool Write(CBinaryWriter& out) const;
  // Has to take the parts in exactly the order Write puts them: the level's list, the count, then
  // name and list for each region. A change to one side needs the same change on the other, or the
  // parts that follow are read from the wrong place.
  bool Read(CBinaryReader& in);

 private:
  // Returns a reference, so the region forms have no "not found" case to handle at this step. Map
  // entries stay where they are when others are inserted, so the reference holds until its own
  // entry is erased.
  SBaseSaveInfo& Region(const wchar_t* region);
};
