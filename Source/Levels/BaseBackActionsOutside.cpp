// Steps and conditions of a scene's scripts that reach outside the scene:
// the current profile, the chapter that owns the scene and the game panel.
#include <algorithm>

#include "Levels/BaseBack.h"
#include "Logic/ActionStep.h"
#include "Logic/BaseEpisod.h"
#include "Logic/EpisodeServices.h"
#include "Logic/UserInfo.h"

namespace {

bool Contains(const std::vector<std::wstring>& list, const std::wstring& name) {
  return std::find(list.begin(), list.end(), name) != list.end();
}

}  // namespace

void CBaseBack::ReturnPanelItem(int how) {
  if (mEpisodePanel) mEpisodePanel->ReturnItem(how);
}
void CBaseBack::StopPanelHint() {}
void CBaseBack::RunChapterAction(const std::wstring& name) {
  if (Episode) Episode->RunAction(name, 0, nullptr, -1);
}
void CBaseBack::TakePanelOverlays() {}

bool CBaseBack::ExecuteOutsideStep(SActionStep& step, int mode) {
  SUserInfo& user = mCurrentUser;
  CBaseEpisod* ep = Episode;
  IEpisodePanel* panel = mEpisodePanel;
  const std::wstring& p1 = step.par1;
  const std::wstring& p2 = step.par2;
  const std::wstring& p3 = step.par3;
  const std::wstring& p4 = step.par4;
  // Steps addressed to another level go through the chapter.
  switch (step.Verb) {
    case AV_VISIBLE:
      if (step.Type == AT_OBJ_TRI && !p2.empty()) {
        if (ep) ep->SetTriVisible(p2, p3, p1, step.par_i1);
        return true;
      }
      if (step.Type == AT_OBJ && !p3.empty()) {
        if (ep) ep->SetObjectVisible(p3, p4, p1, step.par_i1, p2, step.par_i2);
        return true;
      }
      return false;
    case AV_UPDATE:
      if (step.Type == AT_MUSIC) {
        if (ep) ep->SetMusicVolume(step.par_f1, step.par_f2);
        return true;
      }
      [[fallthrough]];
    case AV_RENDER_2D:
    case AV_TOP_RENDER:
      if (step.Type != AT_OBJ || p2.empty()) return false;
      if (ep) {
        if (step.Verb == AV_UPDATE)
          ep->SetObjectUpdate(p2, p3, p1, step.par_i1);
        else if (step.Verb == AV_RENDER_2D)
          ep->SetObjectRender2D(p2, p3, p1, step.par_i1);
        else
          ep->SetObjectTopRender(p2, p3, p1, step.par_i1);
      }
      return true;
    case AV_VISIBLE_MASK:
      if (step.Type == AT_OBJ_TRI && !p2.empty()) {
        if (ep) ep->SetTriVisibleMask(p2, p3, p1, step.par_i1, step.par_i2, step.par_i3);
        return true;
      }
      if (step.Type == AT_OBJ && !p3.empty()) {
        if (ep) ep->SetObjectVisibleMask(p3, p4, p1, step.par_i1, p2, step.par_i2, step.par_i3, step.par_i4);
        return true;
      }
      return false;
    case AV_SET_TEXT_TIPS:
      if (ep == nullptr) return true;
      if (step.Type == AT_SADANIE_SIMPLE) ep->SetSadanieSimpleText(p1, p2, step.key_tips);
      if (step.Type == AT_SADANIE_COMPLEX) ep->SetSadanieComplexText(p1, p2, step.key_tips);
      if (step.Type == AT_SADANIE_COMPLEX_KUSOK) ep->SetKusokText(p1, p2, step.par_i1, step.key_tips);
      return true;
    case AV_CURSOR:
      if (panel == nullptr) return true;
      if (step.Type == AT_PREDMET && EqualsNoCase(p1, L"Clear")) panel->ReturnItem(step.par_i1);
      if (step.Type == AT_SET_TYPE) panel->SetCursorByName(p1);
      if (step.Type == AT_SET_PREDMET) {
        if (p1.empty())
          panel->ReturnItem(step.par_i1);
        else
          panel->TakeItem(p1);
      }
      return true;
    default:
      break;
  }

  switch (step.Verb) {
    case AV_OPEN_ALWAYS_PICK:
    case AV_OPEN: {
      const int alwaysPick = step.Verb == AV_OPEN_ALWAYS_PICK ? 1 : 0;
      if (step.Type == AT_SADANIE_SIMPLE) {
        if (ep) ep->OpenSadanieSimple(p1, p2, step.key_tips, p3, alwaysPick);
        return true;
      }
      if (step.Type == AT_SADANIE_COMPLEX) {
        if (ep) ep->AddComplexObject(p1, p2, step.key_tips, p3, alwaysPick);
        return true;
      }
      if (step.Verb == AV_OPEN_ALWAYS_PICK) return false;
      break;
    }
    case AV_ADD:
      if (step.Type == AT_PREDMET) {
        if (ep == nullptr) return true;
        if (p2 == L"predmet_menu") {
          ep->RememberPredmet(p1);
          OpenItemMenu(p1);
        } else if (p2 == L"after_hog") {
          user.PendingPredmetMenu = p1;
        } else if (p2 == L"hog_panel" || p2 == L"hog2_panel") {
          // The panel's hidden-object push lists are not reachable yet.
        } else {
          ep->AddPredmet(p1, p2);
        }
        return true;
      }
      return false;
    case AV_DELETE:
      if (step.Type == AT_SADANIE_SIMPLE) {
        if (ep) ep->DeleteSadanieSimple(p1, p2);
        return true;
      }
      if (step.Type == AT_SADANIE_COMPLEX) {
        if (ep) ep->DeleteSadanieComplex(p1, p2);
        return true;
      }
      if (step.Type == AT_PREDMET) {
        if (panel) panel->DeleteSimpleObject(p1);
        return true;
      }
      break;
    case AV_RUN:
      switch (step.Type) {
        case AT_END:
          if (p1.empty()) return false;
          if (ep) ep->RunLevelEnd(p1, p2);
          return true;
        case AT_BEG:
          if (p1.empty()) return false;
          if (ep) ep->RunLevelBeg(p1, p2);
          return true;
        case AT_ACTION:
          if (ep) ep->RunLevelAction(p2, p3, p1, mode, nullptr, -1);
          return true;
        case AT_ACTION_E:
          if (p2.empty()) return false;
          if (ep) ep->RunLevelActionE(p2, p3, p1, mode, nullptr, -1);
          return true;
        case AT_ROLIK:
          if (ep) {
            SRolikStart rolik;
            rolik.Name = p1;
            rolik.Cover = step.par_i1;
            rolik.KeepSounds = step.par_i2;
            ep->StartRolik(rolik);
          }
          return true;
        case AT_MUSIC:
          if (ep) ep->PlayMusic(p1);
          return true;
        case AT_GLOBAL_AMBIENT_SOUND:
          if (p2.empty()) return false;
          if (ep) ep->SetLevelNamedFloat(p1, step.par_f1, p2);
          return true;
        default:
          return false;
      }
    case AV_STOP:
      if (step.Type == AT_MUSIC) {
        if (ep) ep->StopMusic(step.par_f1, true);
        return true;
      }
      if (step.Type == AT_GLOBAL_AMBIENT_SOUND && !p2.empty()) {
        if (ep) ep->RemoveLevelNamedFloat(p1, p2);
        return true;
      }
      break;
    default:
      break;
  }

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
  CBaseEpisod* ep = Episode;
  const bool simple = c.Type == CT_SADANIE_SIMPLE;
  const bool complex = c.Type == CT_SADANIE_COMPLEX;
  switch (c.Verb) {
    case CV_EXIST:
      if (c.Type != CT_PREDMET) return false;
      out = mCurrentUser.HasPredmet(c.par1);
      return true;
    case CV_CURSOR:
      if (c.Type != CT_PREDMET) return false;
      if (mEpisodePanel == nullptr)
        out = true;
      else if (!c.par1.empty() && !EqualsNoCase(c.par1, L"Empty"))
        out = mEpisodePanel->IsCursorItem(c.par1);
      else
        out = mEpisodePanel->IsCursorEmpty();
      return true;
    case CV_VISIBLE:
      if (c.Type == CT_OBJ_TRI) {
        out = ep && ep->IsTriVisible(c.par2, c.par3, c.par1);
      } else if (c.Type == CT_OBJ) {
        out = ep && ep->IsObjectVisible(c.par2, c.par3, c.par1);
      } else if (simple || complex) {
        out = ep && (simple ? ep->IsSadanieSimpleVisible(c.par1, c.par2) : ep->IsSadanieComplexVisible(c.par1, c.par2));
      } else {
        return false;
      }
      return true;
    case CV_OPEN:
      if (!simple && !complex) return false;
      out = ep && (simple ? ep->IsSadanieSimpleOpen(c.par1, c.par2) : ep->IsSadanieComplexOpen(c.par1, c.par2));
      return true;
    case CV_DELETE:
      if (!simple && !complex) return false;
      out = ep && (simple ? ep->IsSadanieSimpleDeleted(c.par1, c.par2) : ep->IsSadanieComplexDeleted(c.par1, c.par2));
      return true;
    case CV_COUNT_REST_KUS:
      if (!complex) return false;
      out = ep && ep->IsCountRestKus(c.par1, c.par2, c.par_i1);
      return true;
    case CV_UPDATE:
      if (c.Type != CT_OBJ) return false;
      out = ep && ep->IsObjectUpdate(c.par2, c.par3, c.par1);
      return true;
    default:
      return false;
  }
}
