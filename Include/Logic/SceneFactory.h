#pragma once
// The scene classes by scene file name. A scene that needs code of its own
// has its own class; every other scene is a plain level or close-up built
// from its files. The key is the bare file name as listed in Levels.xml or
// Regions.xml, compared without regard to case; a name with a folder in
// front of it is not in the tables.
#include <string>

class CBaseLevel;
class CBaseRegion;
class CBaseEpisod;

// New, not yet loaded objects; the caller owns them.
CBaseLevel* CreateLevel(const std::wstring& file);
CBaseRegion* CreateRegion(const std::wstring& file);
// The name is not used: every chapter runs in the same class.
CBaseEpisod* CreateEpisod(const std::wstring& name);

// The name of the class the factory makes for a file, or null for a plain
// CBaseLevel / CBaseRegion.
const wchar_t* LevelClassFor(const std::wstring& file);
const wchar_t* RegionClassFor(const std::wstring& file);
