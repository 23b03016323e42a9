// What a scene asks of the things outside it: the game panel's operations and
// the conditions that ask the chapter or the panel.
#include "Levels/BaseBack.h"
#include "Logic/ActionStep.h"
#include "Logic/BaseEpisod.h"
#include "Logic/EpisodeServices.h"
#include "Logic/UserInfo.h"
#include "qvxgame/StaticObject3D.h"

// Requests leave the scene through two pointers, mEpisodePanel and Episode, and either may be
// null. A forwarded operation then does nothing, while a condition still gets an answer.
// CheckOutsideCondition reports two things: its return value says whether this pairing of verb and
// type is handled here, and out carries the truth of the condition.
void CBaseBack::ReturnPanelItem(int how) {
  if (mEpisodePanel) mEpisodePanel->ReturnItem(how);
}
void CBaseBack::StopPanelHint() {
  if (mEpisodePanel) mEpisodePanel->StopHint();
}
void CBaseBack::RunChapterAction(const std::wstring& name) {
  if (Episode) Episode->RunAction(name, 0, nullptr, -1);
}
void CBaseBack::TakePanelOverlays() {
  // The models belong to the panel; without one the scene keeps none.
  IEpisodePanel* panel = mEpisodePanel;
  if (panel == nullptr) {
    DimmerModel = nullptr;
    ZoomOverlay = nullptr;
    FadeScreenModel = nullptr;
    return;
  }
  DimmerModel = Parent ? panel->GetRegionDimmer() : panel->GetLevelDimmer();
  ZoomOverlay = panel->GetHoleOverlay();
  if (ZoomOverlay) {
    ZoomOverlay->SetPosition3D(qvxmath::Vec3(0.0f, 250.0f, 0.0f));
    ZoomOverlay->SetRender2D(false);
  }
  FadeScreenModel = panel->GetBackDimmer();
}

// When the result is false, out is left unassigned, so read it only after true. CV_OPEN with
// CT_OBJ, for example, returns false at once, while CV_OPEN with CT_SADANIE_SIMPLE and a null
// Episode returns true with out false.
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
      // Without a panel the cursor condition holds whatever par1 says, unlike the Episode
      // conditions, which turn false without their object. An empty par1 and "Empty" in any letter
      // case both ask for an empty cursor.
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
        // Exactly one of the two flags is set here, so "not simple" means complex.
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
