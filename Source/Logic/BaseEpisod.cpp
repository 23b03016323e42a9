#include "Logic/BaseEpisod.h"

#include "Levels/BaseLevel.h"
#include "Logic/Logic.h"
#include "Logic/UserInfo.h"
#include "qvxcore/GltfReader.h"

CBaseEpisod::CBaseEpisod() = default;
CBaseEpisod::~CBaseEpisod() = default;

bool CBaseEpisod::BindLevels() {
  const SEpisodInfo& progress = mCurrentUser.Progress;
  Name = progress.Name;
  Levels.clear();
  State = RequestedState = ES_NONE;
  bool allDone = true;
  for (const auto& [back, info] : progress.Backs) {
    for (CBaseLevel* level : mLevels)
      if (level && qvxcore::SameNameNoCase(level->GetName(), back)) Levels.push_back(level);
    if (!progress.IsBackEnded(back)) allDone = false;
  }
  return !(progress.End < 1 && allDone);
}

bool CBaseEpisod::Init() { return BindLevels(); }
bool CBaseEpisod::Resume() { return BindLevels(); }

bool CBaseEpisod::Start() {
  RequestedState = ES_LEVEL;
  return true;
}

int CBaseEpisod::Update(float, qvxgame::CMouseCursor*) {
  State = RequestedState;
  switch (State) {
    case ES_NONE:
      return 1;
    case ES_ESC_MENU_REQUEST:
      RequestedState = ES_LEVEL;
      return 2;
    case ES_EXTRAS_REQUEST:
      RequestedState = ES_LEVEL;
      return 3;
    default:
      return 0;
  }
}

void CBaseEpisod::Render() {}
void CBaseEpisod::UpdatePaused(float) {}
void CBaseEpisod::PrepareSave() {}
void CBaseEpisod::StopAllSounds() {}
void CBaseEpisod::PauseSounds() {}
void CBaseEpisod::ResumeSounds() {}
void CBaseEpisod::StopAndRelease() {}
bool CBaseEpisod::DebugCommand(const std::vector<std::wstring>&) { return false; }
