#pragma once
// The story script: the steps of "Data\Logic\Steps.xml" and the states of
// the step machine that plays them.
#include <cstdint>
#include <string>
#include <vector>

enum EStepType : int32_t {
  STEP_MAP = 0,       // starts nothing
  STEP_LEVEL = 1,     // an episode: "InitEpisod" or "CalculateEpisod"
  STEP_ROLIK = 2,     // a video clip
  STEP_MINIGAME = 4,  // a mini-game frame
};

// Matches a step of any type in the developer jumps.
inline constexpr int kAnyStepType = 0x0F000000;

enum ELogicState : int {
  LS_NONE = 0x0FFFFFFF,
  LS_ROLIK = 1,
  LS_EPISOD = 3,
  LS_MINIGAME = 4,
  LS_OPENING = 5,  // cover fade over the main menu, then the first step
  LS_CLOSING = 7,  // cover fade over the episode, then save and release
  LS_PAUSED = 8,   // the episode under a menu drawn over the game
  LS_REVEAL = 9,   // reveal fade over the main menu, then the main menu
};

struct SStepInfo {
  int32_t Type = STEP_MAP;
  std::wstring NameStep;
  std::wstring Name;
  std::wstring NameState;
  std::wstring Value;
  std::wstring Value2;

  bool IsLevel(const wchar_t* nameState) const;        // exact NameState
  bool IsLevelNoCase(const wchar_t* nameState) const;  // NameState ignoring case
};

// The step type of an element tag (ignoring case); false for another tag.
bool StepTypeFromTag(const std::wstring& tag, int32_t& type);

// Reads a Steps.xml into "steps" (emptied first). False when the file does
// not load; a file without the root "Steps" is an empty story.
bool ReadStepsFile(const std::wstring& path, std::vector<SStepInfo>& steps);
