#pragma once
// The episode definitions: "Data\Logic\logic.xml" lists the episode files
// under "DataLoc\Episodes\"; each file may include others with "Level".
#include <functional>
#include <map>
#include <string>

#include "Logic/EpisodInfo.h"

class TiXmlElement;

// The folder the episode files are read from.
inline constexpr const wchar_t* kEpisodesFolder = L"DataLoc\\Episodes\\";

// One episode being read: its name and its definition.
struct SEpisodRecord {
  std::wstring Name;
  SEpisodInfo Info;
};

// Episode name -> definition; a name keeps its first definition.
using SEpisodInfoMap = std::map<std::wstring, SEpisodInfo>;

// One loading-screen step; false when loading was cancelled.
using FLoadStep = std::function<bool()>;

// Reads "DataLoc\Episodes\" + file into "record". "top" is true for a file
// listed in logic.xml (the record is cleared and takes the file's Name) and
// false for an included one (it adds to the record). An include that leads
// back to a file still being read is logged and not followed.
bool LoadEpisodeFile(const std::wstring& file, SEpisodRecord& record, bool top);

// Reads the "Episodes" list below a "Logic" element into "infos". Files
// without any "Back" are not entered. False when "logic" is null or the
// loading screen was cancelled.
bool LoadEpisodes(const TiXmlElement* logic, SEpisodInfoMap& infos, const FLoadStep& step = {});

// Reads logic.xml: false when it does not load; true without episodes when
// its root is not "Logic"; else the result of LoadEpisodes.
bool LoadLogic(const std::wstring& path, SEpisodInfoMap& infos, const FLoadStep& step = {});
// The same for the developer reload; a failing episode list still answers true.
bool ReloadLogic(const std::wstring& path, SEpisodInfoMap& infos, const FLoadStep& step = {});
