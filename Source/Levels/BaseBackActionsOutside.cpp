// Steps and conditions of a scene's scripts that reach outside the scene:
// the current profile, the chapter that owns the scene and the game panel.
#include <algorithm>

#include "Levels/BaseBack.h"
#include "Logic/ActionStep.h"
#include "Logic/UserInfo.h"

namespace {

bool Contains(const std::vector<std::wstring>& list, const std::wstring& name) {
  return std::find(list.begin(), list.end(), name) != list.end();
}

}  // namespace

void CBaseBack::ReturnPanelItem(int) {}
void CBaseBack::StopPanelHint() {}
void CBaseBack::RunChapterAction(const std::wstring&) {}
void CBaseBack::TakePanelOverlays() {}

bool CBaseBack::ExecuteOutsideStep(SActionStep& step, int /*mode*/) {
  SUserInfo& user = mCurrentUser;
  switch (step.Verb) {
    case AV_OPEN:
      if (step.Type == AT_PAGE) {
        if (step.par1 == L"clear") {
          user.JournalPages.clear();
        } else if (!Contains(user.JournalPages, step.par1)) {
          user.JournalPages.push_back(step.par1);
          user.JournalPage = static_cast<int32_t>(user.JournalPages.size());
        }
        return true;
      }
      if (step.Type == AT_MAP_LEVEL) {
        if (!Contains(user.MapLevels, step.par1)) user.MapLevels.push_back(step.par1);
        return true;
      }
      return false;

    case AV_DELETE:
      if (step.Type == AT_MAP_LEVEL) {
        auto it = std::find(user.MapLevels.begin(), user.MapLevels.end(), step.par1);
        if (it != user.MapLevels.end()) user.MapLevels.erase(it);
        return true;
      }
      return false;

    case AV_STOP:
      if (step.Type == AT_MINI_GAME) {
        user.SkipTimer = 0.0f;
        return true;
      }
      if (step.Type == AT_MORF) {
        if (GetObjectByName(step.par1) == nullptr) return true;
        if (std::find(user.LibraryScrolls.begin(), user.LibraryScrolls.end(), step.par_i1) == user.LibraryScrolls.end())
          user.LibraryScrolls.push_back(step.par_i1);
        return true;
      }
      return false;

    default:
      return false;
  }
}

bool CBaseBack::CheckOutsideCondition(const SActionCondition& c, bool& out) {
  switch (c.Verb) {
    case CV_EXIST:
      if (c.Type != CT_PREDMET) return false;
      out = mCurrentUser.HasPredmet(c.par1);
      return true;
    case CV_CURSOR:
      if (c.Type != CT_PREDMET) return false;
      out = true;  // no game panel
      return true;
    case CV_VISIBLE:
      if (c.Type != CT_OBJ_TRI && c.Type != CT_OBJ && c.Type != CT_SADANIE_SIMPLE && c.Type != CT_SADANIE_COMPLEX)
        return false;
      out = false;  // needs the chapter
      return true;
    case CV_OPEN:
    case CV_DELETE:
      if (c.Type != CT_SADANIE_SIMPLE && c.Type != CT_SADANIE_COMPLEX) return false;
      out = false;
      return true;
    case CV_COUNT_REST_KUS:
      if (c.Type != CT_SADANIE_COMPLEX) return false;
      out = false;
      return true;
    case CV_UPDATE:
      if (c.Type != CT_OBJ) return false;
      out = false;
      return true;
    default:
      return false;
  }
}
