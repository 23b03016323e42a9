#include "Logic/BackSaveInfo.h"

#include "Logic/BinaryStream.h"

bool SBackSaveInfo::FindOrCreateRegion(const wchar_t* region, SBaseSaveInfo*& out) {
  out = &Region(region);
  return true;
}

SBaseSaveInfo& SBackSaveInfo::Region(const wchar_t* region) {
  return Regions[region != nullptr ? std::wstring(region) : std::wstring()];
}

bool SBackSaveInfo::ExistsInRegion(const wchar_t* region, const wchar_t* name, const wchar_t* altName) {
  return Region(region).Exists(name, altName);
}

bool SBackSaveInfo::Exists(const wchar_t* name, const wchar_t* altName) { return Objects.Exists(name, altName); }

bool SBackSaveInfo::PutRecordInRegion(const wchar_t* region, const SObjectSaveInfo& record) {
  return Region(region).PutRecord(record);
}

bool SBackSaveInfo::PutRecord(const SObjectSaveInfo& record) { return Objects.PutRecord(record); }

bool SBackSaveInfo::SetVisibleInRegion(const wchar_t* region, const wchar_t* name, const wchar_t* altName, int value) {
  return Region(region).SetVisible(name, altName, value);
}

bool SBackSaveInfo::SetVisible(const wchar_t* name, const wchar_t* altName, int value) {
  return Objects.SetVisible(name, altName, value);
}

bool SBackSaveInfo::SetStateInRegion(const wchar_t* region, const wchar_t* name, const wchar_t* altName, int value) {
  return Region(region).SetState(name, altName, value);
}

bool SBackSaveInfo::SetState(const wchar_t* name, const wchar_t* altName, int value) {
  return Objects.SetState(name, altName, value);
}

bool SBackSaveInfo::SetVisibleTriInRegion(const wchar_t* region, const wchar_t* name, const wchar_t* altName,
                                          int value) {
  return Region(region).SetVisibleTri(name, altName, value);
}

bool SBackSaveInfo::SetVisibleTri(const wchar_t* name, const wchar_t* altName, int value) {
  return Objects.SetVisibleTri(name, altName, value);
}

bool SBackSaveInfo::SetUpdateInRegion(const wchar_t* region, const wchar_t* name, const wchar_t* altName, int value) {
  return Region(region).SetUpdate(name, altName, value);
}

bool SBackSaveInfo::SetUpdate(const wchar_t* name, const wchar_t* altName, int value) {
  return Objects.SetUpdate(name, altName, value);
}

bool SBackSaveInfo::SetRender2DInRegion(const wchar_t* region, const wchar_t* name, const wchar_t* altName, int value) {
  return Region(region).SetRender2D(name, altName, value);
}

bool SBackSaveInfo::SetRender2D(const wchar_t* name, const wchar_t* altName, int value) {
  return Objects.SetRender2D(name, altName, value);
}

bool SBackSaveInfo::SetTopRenderInRegion(const wchar_t* region, const wchar_t* name, const wchar_t* altName,
                                         int value) {
  return Region(region).SetTopRender(name, altName, value);
}

bool SBackSaveInfo::SetTopRender(const wchar_t* name, const wchar_t* altName, int value) {
  return Objects.SetTopRender(name, altName, value);
}

bool SBackSaveInfo::SetAlwaysPickInRegion(const wchar_t* region, const wchar_t* name, const wchar_t* altName,
                                          int value) {
  return Region(region).SetAlwaysPick(name, altName, value);
}

bool SBackSaveInfo::SetAlwaysPick(const wchar_t* name, const wchar_t* altName, int value) {
  return Objects.SetAlwaysPick(name, altName, value);
}

bool SBackSaveInfo::SetIntValueInRegion(const wchar_t* region, const wchar_t* name, const wchar_t* altName,
                                        int32_t value) {
  return Region(region).SetIntValue(name, altName, value);
}

bool SBackSaveInfo::SetIntValue(const wchar_t* name, const wchar_t* altName, int32_t value) {
  return Objects.SetIntValue(name, altName, value);
}

bool SBackSaveInfo::SetFloatValueInRegion(const wchar_t* region, const wchar_t* name, const wchar_t* altName,
                                          float value) {
  return Region(region).SetFloatValue(name, altName, value);
}

bool SBackSaveInfo::SetFloatValue(const wchar_t* name, const wchar_t* altName, float value) {
  return Objects.SetFloatValue(name, altName, value);
}

bool SBackSaveInfo::SetPositionInRegion(const wchar_t* region, const wchar_t* name, const wchar_t* altName,
                                        const qvxmath::Vec3& value) {
  return Region(region).SetPosition(name, altName, value);
}

bool SBackSaveInfo::SetPosition(const wchar_t* name, const wchar_t* altName, const qvxmath::Vec3& value) {
  return Objects.SetPosition(name, altName, value);
}

bool SBackSaveInfo::GetRecordInRegion(const wchar_t* region, SObjectSaveInfo& record) {
  return Region(region).GetRecord(record);
}

bool SBackSaveInfo::GetRecord(SObjectSaveInfo& record) { return Objects.GetRecord(record); }

bool SBackSaveInfo::GetVisibleInRegion(const wchar_t* region, const wchar_t* name, const wchar_t* altName, int& out) {
  return Region(region).GetVisible(name, altName, out);
}

bool SBackSaveInfo::GetVisible(const wchar_t* name, const wchar_t* altName, int& out) {
  return Objects.GetVisible(name, altName, out);
}

bool SBackSaveInfo::GetStateInRegion(const wchar_t* region, const wchar_t* name, const wchar_t* altName, int& out) {
  return Region(region).GetState(name, altName, out);
}

bool SBackSaveInfo::GetState(const wchar_t* name, const wchar_t* altName, int& out) {
  return Objects.GetState(name, altName, out);
}

bool SBackSaveInfo::GetVisibleTriInRegion(const wchar_t* region, const wchar_t* name, const wchar_t* altName,
                                          int& out) {
  return Region(region).GetVisibleTri(name, altName, out);
}

bool SBackSaveInfo::GetVisibleTri(const wchar_t* name, const wchar_t* altName, int& out) {
  return Objects.GetVisibleTri(name, altName, out);
}

bool SBackSaveInfo::GetUpdateInRegion(const wchar_t* region, const wchar_t* name, const wchar_t* altName, int& out) {
  return Region(region).GetUpdate(name, altName, out);
}

bool SBackSaveInfo::GetUpdate(const wchar_t* name, const wchar_t* altName, int& out) {
  return Objects.GetUpdate(name, altName, out);
}

bool SBackSaveInfo::GetRender2DInRegion(const wchar_t* region, const wchar_t* name, const wchar_t* altName, int& out) {
  return Region(region).GetRender2D(name, altName, out);
}

bool SBackSaveInfo::GetRender2D(const wchar_t* name, const wchar_t* altName, int& out) {
  return Objects.GetRender2D(name, altName, out);
}

bool SBackSaveInfo::GetTopRenderInRegion(const wchar_t* region, const wchar_t* name, const wchar_t* altName, int& out) {
  return Region(region).GetTopRender(name, altName, out);
}

bool SBackSaveInfo::GetTopRender(const wchar_t* name, const wchar_t* altName, int& out) {
  return Objects.GetTopRender(name, altName, out);
}

bool SBackSaveInfo::GetAlwaysPickInRegion(const wchar_t* region, const wchar_t* name, const wchar_t* altName,
                                          int& out) {
  return Region(region).GetAlwaysPick(name, altName, out);
}

bool SBackSaveInfo::GetAlwaysPick(const wchar_t* name, const wchar_t* altName, int& out) {
  return Objects.GetAlwaysPick(name, altName, out);
}

bool SBackSaveInfo::GetIntValueInRegion(const wchar_t* region, const wchar_t* name, const wchar_t* altName,
                                        int32_t& out) {
  return Region(region).GetIntValue(name, altName, out);
}

bool SBackSaveInfo::GetIntValue(const wchar_t* name, const wchar_t* altName, int32_t& out) {
  return Objects.GetIntValue(name, altName, out);
}

bool SBackSaveInfo::GetFloatValueInRegion(const wchar_t* region, const wchar_t* name, const wchar_t* altName,
                                          float& out) {
  return Region(region).GetFloatValue(name, altName, out);
}

bool SBackSaveInfo::GetFloatValue(const wchar_t* name, const wchar_t* altName, float& out) {
  return Objects.GetFloatValue(name, altName, out);
}

bool SBackSaveInfo::GetPositionInRegion(const wchar_t* region, const wchar_t* name, const wchar_t* altName,
                                        qvxmath::Vec3& out) {
  return Region(region).GetPosition(name, altName, out);
}

bool SBackSaveInfo::GetPosition(const wchar_t* name, const wchar_t* altName, qvxmath::Vec3& out) {
  return Objects.GetPosition(name, altName, out);
}

bool SBackSaveInfo::DeleteRecordInRegion(const wchar_t* region, const wchar_t* name, const wchar_t* altName) {
  return Region(region).DeleteRecord(name, altName);
}

bool SBackSaveInfo::DeleteRecord(const wchar_t* name, const wchar_t* altName) {
  return Objects.DeleteRecord(name, altName);
}

void SBackSaveInfo::ClearVisibleInRegion(const wchar_t* region, const wchar_t* name, const wchar_t* altName) {
  Region(region).ClearVisible(name, altName);
}

void SBackSaveInfo::ClearVisible(const wchar_t* name, const wchar_t* altName) { Objects.ClearVisible(name, altName); }

void SBackSaveInfo::ClearVisibleTriInRegion(const wchar_t* region, const wchar_t* name, const wchar_t* altName) {
  Region(region).ClearVisibleTri(name, altName);
}

void SBackSaveInfo::ClearVisibleTri(const wchar_t* name, const wchar_t* altName) {
  Objects.ClearVisibleTri(name, altName);
}

void SBackSaveInfo::ClearUpdateInRegion(const wchar_t* region, const wchar_t* name, const wchar_t* altName) {
  Region(region).ClearUpdate(name, altName);
}

void SBackSaveInfo::ClearUpdate(const wchar_t* name, const wchar_t* altName) { Objects.ClearUpdate(name, altName); }

void SBackSaveInfo::ClearRender2DInRegion(const wchar_t* region, const wchar_t* name, const wchar_t* altName) {
  Region(region).ClearRender2D(name, altName);
}

void SBackSaveInfo::ClearRender2D(const wchar_t* name, const wchar_t* altName) { Objects.ClearRender2D(name, altName); }

void SBackSaveInfo::ClearTopRenderInRegion(const wchar_t* region, const wchar_t* name, const wchar_t* altName) {
  Region(region).ClearTopRender(name, altName);
}

void SBackSaveInfo::ClearTopRender(const wchar_t* name, const wchar_t* altName) {
  Objects.ClearTopRender(name, altName);
}

void SBackSaveInfo::ClearAlwaysPickInRegion(const wchar_t* region, const wchar_t* name, const wchar_t* altName) {
  Region(region).ClearAlwaysPick(name, altName);
}

void SBackSaveInfo::ClearAlwaysPick(const wchar_t* name, const wchar_t* altName) {
  Objects.ClearAlwaysPick(name, altName);
}

void SBackSaveInfo::ClearStateInRegion(const wchar_t* region, const wchar_t* name, const wchar_t* altName) {
  Region(region).ClearState(name, altName);
}

void SBackSaveInfo::ClearState(const wchar_t* name, const wchar_t* altName) { Objects.ClearState(name, altName); }

void SBackSaveInfo::ClearPositionInRegion(const wchar_t* region, const wchar_t* name, const wchar_t* altName) {
  Region(region).ClearPosition(name, altName);
}

void SBackSaveInfo::ClearPosition(const wchar_t* name, const wchar_t* altName) { Objects.ClearPosition(name, altName); }

void SBackSaveInfo::ClearIntValueInRegion(const wchar_t* region, const wchar_t* name, const wchar_t* altName) {
  Region(region).ClearIntValue(name, altName);
}

void SBackSaveInfo::ClearIntValue(const wchar_t* name, const wchar_t* altName) { Objects.ClearIntValue(name, altName); }

void SBackSaveInfo::ClearFloatValueInRegion(const wchar_t* region, const wchar_t* name, const wchar_t* altName) {
  Region(region).ClearFloatValue(name, altName);
}

void SBackSaveInfo::ClearFloatValue(const wchar_t* name, const wchar_t* altName) {
  Objects.ClearFloatValue(name, altName);
}

bool SBackSaveInfo::Write(CBinaryWriter& out) const {
  if (!Objects.Write(out)) return false;
  if (!out.WriteInt32(static_cast<int32_t>(Regions.size()))) return false;
  for (const auto& [name, list] : Regions) {
    if (!out.WriteText(name, kRegionNameBytes) || !list.Write(out)) return false;
  }
  return true;
}

bool SBackSaveInfo::Read(CBinaryReader& in) {
  Regions.clear();
  if (!Objects.Read(in)) return false;
  int32_t count = 0;
  if (!in.ReadInt32(count)) return false;
  for (int32_t i = 0; i < count; ++i) {
    std::wstring name;
    SBaseSaveInfo list;
    if (!in.ReadText(name, kRegionNameBytes) || !list.Read(in)) return false;
    // A repeated name keeps the earlier entry.
    Regions.emplace(std::move(name), std::move(list));
  }
  return true;
}
