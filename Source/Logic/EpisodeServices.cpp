#include "Logic/EpisodeServices.h"

#include "Levels/BaseLevel.h"
#include "Logic/ActionStep.h"
#include "qvxmath/Vec3.h"

IEpisodePanel* mEpisodePanel = nullptr;
IEpisodeDataWindow* mEpisodeDataWindow = nullptr;
IEpisodeOverlay* mEpisodeJournal = nullptr;
IEpisodeMap* mEpisodeMap = nullptr;
IEpisodeOverlay* mEpisodeLibrary = nullptr;
int mHogListSize = 8;

// A test run with a filter finds nothing to match; every other run goes on.
int IEpisodeLevel::RunAction(const std::wstring&, int mode, const SActionStep* filter, int) {
  return mode == ARM_TEST && filter ? 0 : 1;
}

qvxmath::Vec3 IEpisodePanel::GetItemPosition(const std::wstring&, int) { return qvxmath::Vec3(); }

IEpisodeLevel& EpisodeLevelOf(CBaseLevel* level) {
  static IEpisodeLevel quiet;
  if (level == nullptr) return quiet;
  // A level class that answers the chapter itself goes first; every other
  // level is driven through its own link.
  if (auto* own = dynamic_cast<IEpisodeLevel*>(level)) return *own;
  return level->GetEpisodeLink();
}
