/*
 * Creates level, region and episode objects for scene files. Two constant tables tie a file name
 * to a class name and a creating function, and FindEntry searches them for both the Create and the
 * ClassFor functions, so the two kinds of answer agree. A level or region file without an entry
 * gets the plain base class, while its class name is reported as null. Objects come from new and
 * are returned as raw pointers, so the caller has to take charge of them and must expect null when
 * memory runs out.
 */
#include "Logic/SceneFactory.h"

#include <new>

#include "Levels/BaseLevel.h"
#include "Levels/Level_08_MG.h"
#include "Levels/Level_1.h"
#include "Levels/Level_10_Hog.h"
#include "Levels/Level_10_MG.h"
#include "Levels/Level_12_MG17.h"
#include "Levels/Level_14_MG.h"
#include "Levels/Level_17_MG.h"
#include "Levels/Level_18_MG9.h"
#include "Levels/Level_19.h"
#include "Levels/Level_2.h"
#include "Levels/Level_24_MG11.h"
#include "Levels/Level_24_MG15.h"
#include "Levels/Level_25.h"
#include "Levels/Level_26_MG.h"
#include "Levels/Level_26_MG2.h"
#include "Levels/Level_27_MG1.h"
#include "Levels/Level_28_MG1.h"
#include "Levels/Level_2_Hog.h"
#include "Levels/Level_2_MG.h"
#include "Levels/Level_32_MG1.h"
#include "Levels/Level_32_MG2.h"
#include "Levels/Level_33_MG1.h"
#include "Levels/Level_33_MG2.h"
#include "Levels/Level_34.h"
#include "Levels/Level_35.h"
#include "Levels/Level_35_1.h"
#include "Levels/Level_35_MG1.h"
#include "Levels/Level_36_MG.h"
#include "Levels/Level_37_Hog.h"
#include "Levels/Level_39_MG.h"
#include "Levels/Level_41_MG25.h"
#include "Levels/Level_42MG1.h"
#include "Levels/Level_47_MG_2.h"
#include "Levels/Level_48_1.h"
#include "Levels/Level_4_MG.h"
#include "Levels/Level_4_MG2.h"
#include "Levels/Level_5.h"
#include "Levels/Level_50_MG1.h"
#include "Levels/Level_55_MG7.h"
#include "Levels/Level_6.h"
#include "Levels/Level_7.h"
#include "Levels/Level_9_MG.h"
#include "Levels/Level_Fx_Basics.h"
#include "Levels/Level_Fx_Water.h"
#include "Logic/BaseEpisod.h"
#include "Regions/BaseRegion.h"
#include "Regions/Region_15_4.h"
#include "Regions/Region_1_1.h"
#include "Regions/Region_2_2.h"
#include "Regions/Region_30_2.h"
#include "Regions/Region_35_1.h"
#include "Regions/Region_35_2.h"
#include "Regions/Region_37_1.h"
#include "Regions/Region_45_1.h"
#include "Regions/Region_55_2.h"
#include "qvxcore/GltfReader.h"

namespace {

// One table line. The function returns the base type T, which lets a single table hold creators
// for many derived classes. Both texts are literals, so pointers to them stay valid for the whole
// run.
template <class T>
struct SFactoryEntry {
  const wchar_t* file;
  const wchar_t* className;
  T* (*create)();
};

// Each pair of types gives an ordinary function whose address fits the create field. T needs a
// default constructor and must convert to Base. Failed allocation gives null instead of an
// exception, but an exception thrown by the constructor itself still gets through.
template <class Base, class T>
Base* Make() {
  return new (std::nothrow) T();
}

// Scene classes not written yet: until each exists its entry makes the base
// class, so every scene still loads from its files.
template <class T>
T* MakeBase() {
  // Base and derived type are the same here, so T itself must not be abstract.
  return Make<T, T>();
}

// A new level class needs its include above and a line here; without the line its file quietly
// gets CBaseLevel. The class name is typed by hand beside the template argument and nothing
// compares them, so both have to be changed together. The lines hold only literals and function
// addresses, so the table is ready before constructors of global objects run.
const SFactoryEntry<CBaseLevel> kLevels[] = {
    {L"Back_1.xml", L"CLevel_1", Make<CBaseLevel, CLevel_1>},
    {L"Back_Fx_Basics.xml", L"CLevel_Fx_Basics", Make<CBaseLevel, CLevel_Fx_Basics>},
    {L"Back_2_MG.xml", L"CLevel_2_MG", Make<CBaseLevel, CLevel_2_MG>},
    {L"Back_2_Hog.xml", L"CLevel_2_Hog", Make<CBaseLevel, CLevel_2_Hog>},
    {L"Back_2.xml", L"CLevel_2", Make<CBaseLevel, CLevel_2>},
    {L"Back_4_MG2.xml", L"CLevel_4_MG2", Make<CBaseLevel, CLevel_4_MG2>},
    {L"Back_4_MG.xml", L"CLevel_4_MG", Make<CBaseLevel, CLevel_4_MG>},
    {L"Back_5.xml", L"CLevel_5", Make<CBaseLevel, CLevel_5>},
    {L"Back_6.xml", L"CLevel_6", Make<CBaseLevel, CLevel_6>},
    {L"Back_7.xml", L"CLevel_7", Make<CBaseLevel, CLevel_7>},
    {L"Back_08_MG.xml", L"CLevel_08_MG", Make<CBaseLevel, CLevel_08_MG>},
    {L"Back_9_MG.xml", L"CLevel_9_MG", Make<CBaseLevel, CLevel_9_MG>},
    {L"Back_10_MG.xml", L"CLevel_10_MG", Make<CBaseLevel, CLevel_10_MG>},
    {L"Back_10_Hog.xml", L"CLevel_10_Hog", Make<CBaseLevel, CLevel_10_Hog>},
    {L"Back_12_MG17.xml", L"CLevel_12_MG17", Make<CBaseLevel, CLevel_12_MG17>},
    {L"Back_14_MG.xml", L"CLevel_14_MG", Make<CBaseLevel, CLevel_14_MG>},
    {L"Back_17_MG.xml", L"CLevel_17_MG", Make<CBaseLevel, CLevel_17_MG>},
    {L"Back_18_MG9.xml", L"CLevel_18_MG9", Make<CBaseLevel, CLevel_18_MG9>},
    {L"Back_19.xml", L"CLevel_19", Make<CBaseLevel, CLevel_19>},
    {L"Back_24_MG11.xml", L"CLevel_24_MG11", Make<CBaseLevel, CLevel_24_MG11>},
    {L"Back_24_MG15.xml", L"CLevel_24_MG15", Make<CBaseLevel, CLevel_24_MG15>},
    {L"Back_25.xml", L"CLevel_25", Make<CBaseLevel, CLevel_25>},
    {L"Back_26_MG.xml", L"CLevel_26_MG", Make<CBaseLevel, CLevel_26_MG>},
    {L"Back_26_MG2.xml", L"CLevel_26_MG2", Make<CBaseLevel, CLevel_26_MG2>},
    {L"Back_27_MG1.xml", L"CLevel_27_MG1", Make<CBaseLevel, CLevel_27_MG1>},
    {L"Back_28_MG1.xml", L"CLevel_28_MG1", Make<CBaseLevel, CLevel_28_MG1>},
    {L"Back_32_MG1.xml", L"CLevel_32_MG1", Make<CBaseLevel, CLevel_32_MG1>},
    {L"Back_32_MG2.xml", L"CLevel_32_MG2", Make<CBaseLevel, CLevel_32_MG2>},
    {L"Back_33_MG1.xml", L"CLevel_33_MG1", Make<CBaseLevel, CLevel_33_MG1>},
    {L"Back_33_MG2.xml", L"CLevel_33_MG2", Make<CBaseLevel, CLevel_33_MG2>},
    {L"Back_34.xml", L"CLevel_34", Make<CBaseLevel, CLevel_34>},
    {L"Back_35.xml", L"CLevel_35", Make<CBaseLevel, CLevel_35>},
    {L"Back_35_MG1.xml", L"CLevel_35_MG1", Make<CBaseLevel, CLevel_35_MG1>},
    {L"Back_35_1.xml", L"CLevel_35_1", Make<CBaseLevel, CLevel_35_1>},
    {L"Back_36_MG.xml", L"CLevel_36_MG", Make<CBaseLevel, CLevel_36_MG>},
    {L"Back_37_Hog.xml", L"CLevel_37_Hog", Make<CBaseLevel, CLevel_37_Hog>},
    {L"Back_39_MG.xml", L"CLevel_39_MG", Make<CBaseLevel, CLevel_39_MG>},
    {L"Back_41_MG25.xml", L"CLevel_41_MG25", Make<CBaseLevel, CLevel_41_MG25>},
    {L"Back_42MG1.xml", L"CLevel_42MG1", Make<CBaseLevel, CLevel_42MG1>},
    {L"Back_47_MG_2.xml", L"CLevel_47_MG_2", Make<CBaseLevel, CLevel_47_MG_2>},
    {L"Back_48_1.xml", L"CLevel_48_1", Make<CBaseLevel, CLevel_48_1>},
    {L"Back_50_MG1.xml", L"CLevel_50_MG1", Make<CBaseLevel, CLevel_50_MG1>},
    {L"Back_55_MG7.xml", L"CLevel_55_MG7", Make<CBaseLevel, CLevel_55_MG7>},
    {L"Back_Fx_Water.xml", L"CLevel_Fx_Water", Make<CBaseLevel, CLevel_Fx_Water>},
};

// The file name cannot be worked out from the class name: CRegion_2_2 belongs to
// Back_2_1_reg_2.xml. The pairs therefore have to be listed. This table is separate from the
// levels, so a region file passed to CreateLevel finds no entry and gives a base level.
const SFactoryEntry<CBaseRegion> kRegions[] = {
    {L"Back_1_reg_1.xml", L"CRegion_1_1", Make<CBaseRegion, CRegion_1_1>},
    {L"Back_2_1_reg_2.xml", L"CRegion_2_2", Make<CBaseRegion, CRegion_2_2>},
    {L"Back_15_reg_4.xml", L"CRegion_15_4", Make<CBaseRegion, CRegion_15_4>},
    {L"Back_30_reg_2.xml", L"CRegion_30_2", Make<CBaseRegion, CRegion_30_2>},
    {L"Back_35_reg_1.xml", L"CRegion_35_1", Make<CBaseRegion, CRegion_35_1>},
    {L"Back_35_reg_2.xml", L"CRegion_35_2", Make<CBaseRegion, CRegion_35_2>},
    {L"Back_37_reg_1.xml", L"CRegion_37_1", Make<CBaseRegion, CRegion_37_1>},
    {L"Back_45_reg_1.xml", L"CRegion_45_1", Make<CBaseRegion, CRegion_45_1>},
    {L"Back_55_reg_2.xml", L"CRegion_55_2", Make<CBaseRegion, CRegion_55_2>},
};

// The array size is deduced, so adding a line needs no count to be updated. The search goes from
// the top and the first match wins, which means a second line for the same file would never be
// reached. The result points into the static table and must not be freed; null means no entry.
template <class T, size_t N>
const SFactoryEntry<T>* FindEntry(const SFactoryEntry<T> (&table)[N], const std::wstring& file) {
  for (const auto& e : table)
    if (qvxcore::SameNameNoCase(file, e.file)) return &e;
  return nullptr;
}

}  // namespace

CBaseLevel* CreateLevel(const std::wstring& file) {
  const auto* e = FindEntry(kLevels, file);
  // Null from here means failed allocation, not an unknown file: Back_3.xml has no entry and still
  // gives a CBaseLevel.
  return e ? e->create() : MakeBase<CBaseLevel>();
}

CBaseRegion* CreateRegion(const std::wstring& file) {
  const auto* e = FindEntry(kRegions, file);
  // The fallback works as for levels, with CBaseRegion as the class.
  return e ? e->create() : MakeBase<CBaseRegion>();
}

// Episodes have one class for all files, so the name is ignored. Null is possible here as well.
CBaseEpisod* CreateEpisod(const std::wstring&) { return new (std::nothrow) CBaseEpisod(); }

// Null tells the caller that the file has no class of its own, although CreateLevel would still
// return an object for it. The text belongs to the table.
const wchar_t* LevelClassFor(const std::wstring& file) {
  const auto* e = FindEntry(kLevels, file);
  return e ? e->className : nullptr;
}

// Looks in the region table only, so a level file gives null here.
const wchar_t* RegionClassFor(const std::wstring& file) {
  const auto* e = FindEntry(kRegions, file);
  return e ? e->className : nullptr;
}
