#pragma once
// An episode's definition and, as a profile's progress, the live state of the
// running episode: tasks by interaction tag, scene and close-up counters and
// the action groups with their run counters. Every key and every searched
// name compares exactly (case included); maps are ordered by code unit.
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "Logic/ActionStep.h"

class CBinaryWriter;
class CBinaryReader;

enum ESadanieState : int {
  SADANIE_NONE = 0,     // no such entry
  SADANIE_OPEN = 1,     // active, usable in the scene
  SADANIE_VISIBLE = 2,  // visible but not open
  SADANIE_DELETED = 3,  // done
};

struct SSadanieSimple {
  std::wstring Name;
  int State = SADANIE_NONE;
  std::wstring Text;  // tip text key, may be empty

  bool Write(CBinaryWriter& out) const;
  bool Read(CBinaryReader& in);
};

struct SSadanieKusok {
  int32_t Id = 0;       // piece number, 1..n
  int32_t Present = 0;  // non-zero while the piece is still to be found
  int32_t Label = 0;    // hidden-object list label it was placed on, 0 none
  std::wstring Text;    // at most 50 UTF-16 units (its field)

  static constexpr size_t kTextBytes = 100;
  bool Write(CBinaryWriter& out) const;
  bool Read(CBinaryReader& in);
};

struct SSadanieComplex {
  std::wstring Name;
  int State = SADANIE_NONE;
  int Mark = 0;  // 1 opened by the episode, 0 deleted by it; only carried
  std::vector<SSadanieKusok> Kusoks;
  std::wstring Text;

  bool Write(CBinaryWriter& out) const;
  bool Read(CBinaryReader& in);
};

using SSadanieSimpleList = std::vector<SSadanieSimple>;
using SSadanieComplexList = std::vector<SSadanieComplex>;

struct SBackProgress {
  int End = 0;  // the back is ended below 1
  int Beg = 0;  // "a_back_beg" is due while above 0
  std::map<std::wstring, int> RegionEnd;
  std::map<std::wstring, int> RegionBeg;

  bool Write(CBinaryWriter& out) const;
  bool Read(CBinaryReader& in);
};

// Looks a group up in a group map; the caller may change its Ref through "out".
bool FindGroup(SActionGroupMap& groups, const std::wstring& name, SActionGroup*& out);
bool FindGroup(const SActionGroupMap& groups, const std::wstring& name, const SActionGroup*& out);

struct SBackActions {
  SActionGroupMap Groups;
  std::map<std::wstring, SActionGroupMap> Regions;

  bool FindGroup(const std::wstring& name, SActionGroup*& out) { return ::FindGroup(Groups, name, out); }
  bool FindRegionGroup(const std::wstring& region, const std::wstring& name, SActionGroup*& out);

  bool Write(CBinaryWriter& out) const;
  bool Read(CBinaryReader& in);
};

struct SEpisodActions {
  SActionGroupMap Groups;
  std::map<std::wstring, SBackActions> Backs;

  bool FindGroup(const std::wstring& name, SActionGroup*& out) { return ::FindGroup(Groups, name, out); }
  bool FindBackGroup(const std::wstring& back, const std::wstring& name, SActionGroup*& out);
  bool FindRegionGroup(const std::wstring& back, const std::wstring& region, const std::wstring& name,
                       SActionGroup*& out);
  // Whether a group name (episode, then every back and its regions, in map
  // order) starts with "prefix" (A-Z folded) and, when "item" is given,
  // names it as a whole "_"-separated word after the prefix.
  bool HasPrefixedGroup(const std::wstring& prefix, const std::wstring& item) const;
  // For a group named prefix + "_" + a + "_" + b: the other of a and b when
  // one of them is "item". "out" is emptied first.
  bool FindCombinePartner(const std::wstring& prefix, const std::wstring& item, std::wstring& out) const;

  bool Write(CBinaryWriter& out) const;
  bool Read(CBinaryReader& in);
};

struct SEpisodInfo {
  std::wstring Name;
  std::wstring CurrentBack;
  int HogMode = 0;
  int32_t Value1 = 0;
  int32_t Value2 = 0;
  SEpisodActions Actions;
  std::map<std::wstring, SBackProgress> Backs;
  std::map<std::wstring, SSadanieSimpleList> SadanieSimple;
  std::map<std::wstring, SSadanieComplexList> SadanieComplex;
  int End = 1;

  // Empties the actions, backs and tasks; CurrentBack empty, HogMode 0,
  // End 1. Name, Value1 and Value2 keep their values.
  void Clear();
  // Joins a saved progress state to this copy of the definition: the saved
  // head, backs and tasks replace this record's, while the groups stay the
  // definition's and take only the saved run counters.
  void ApplySaved(const SEpisodInfo& saved);

  // The progress block of the profile file.
  bool Write(CBinaryWriter& out) const;
  bool Read(CBinaryReader& in);

  // Backs and regions; a setter on a missing back or region does nothing.
  bool FindBackProgress(const std::wstring& back, SBackProgress*& out);
  bool FindBackProgress(const std::wstring& back, const SBackProgress*& out) const;
  void DecBackEnd(const std::wstring& back);
  bool IsBackEnded(const std::wstring& back) const;
  void DecBackBeg(const std::wstring& back);
  bool HasBackBeg(const std::wstring& back) const;
  void SetRegionEnd(const std::wstring& back, const std::wstring& region, int value);
  void DecRegionEnd(const std::wstring& back, const std::wstring& region);
  bool IsRegionEnded(const std::wstring& back, const std::wstring& region) const;
  void DecRegionBeg(const std::wstring& back, const std::wstring& region);

  // Simple tasks.
  bool FindSadanieSimple(const std::wstring& tag, const std::wstring& name, SSadanieSimple*& out);
  bool FindSadanieSimple(const std::wstring& tag, const std::wstring& name, const SSadanieSimple*& out) const;
  int GetSadanieSimpleState(const std::wstring& tag, const std::wstring& name) const;
  void AddSadanieSimple(const std::wstring& tag, const SSadanieSimple& entry);
  bool SetSadanieSimpleState(const std::wstring& tag, const std::wstring& name, int state);
  bool RemoveSadanieSimple(const std::wstring& tag, const std::wstring& name);
  void SetSadanieSimpleText(const std::wstring& tag, const std::wstring& name, const std::wstring& text);
  bool GetLastOpenSadanieSimpleText(const std::wstring& tag, std::wstring& out) const;

  // Complex tasks and their pieces.
  bool FindSadanieComplex(const std::wstring& tag, const std::wstring& name, SSadanieComplex*& out);
  bool FindSadanieComplex(const std::wstring& tag, const std::wstring& name, const SSadanieComplex*& out) const;
  int GetSadanieComplexState(const std::wstring& tag, const std::wstring& name) const;
  void AddSadanieComplex(const std::wstring& tag, const SSadanieComplex& entry);
  bool SetSadanieComplexState(const std::wstring& tag, const std::wstring& name, int state);
  bool RemoveSadanieComplex(const std::wstring& tag, const std::wstring& name);
  void SetSadanieComplexText(const std::wstring& tag, const std::wstring& name, const std::wstring& text);
  bool RemoveKusok(const std::wstring& tag, const std::wstring& name, int id);
  bool IsLastKusok(const std::wstring& tag, const std::wstring& name, int id) const;
  bool IsSadanieComplexEmpty(const std::wstring& tag, const std::wstring& name) const;
  int CountRestKus(const std::wstring& tag, const std::wstring& name) const;
  bool GetKusokText(const std::wstring& tag, const std::wstring& name, int id, std::wstring& out) const;
  // The text is cut to what the piece's text field holds.
  void SetKusokText(const std::wstring& tag, const std::wstring& name, int id, const std::wstring& text);
};
