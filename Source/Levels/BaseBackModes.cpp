// The scene's blocking activities (the mode queue), the camera zoom with its
// overlay, the dimmer and the full-screen fade, timed alpha fades of single
// objects and the scene's named float values.
#include <algorithm>

#include "Globals.h"
#include "Helpers.h"
#include "Interface/HintMenu.h"
#include "Levels/BaseBack.h"
#include "Logic/BaseEpisod.h"
#include "Logic/EpisodeServices.h"
#include "Logic/UserInfo.h"
#include "MiniGame/BaseMiniGame.h"
#include "qvxcore/InputSystem.h"
#include "qvxgame/StaticObject3D.h"
#include "qvxgame/TriangleObject3D.h"

namespace {

// Modes that hold both counters while they are active.
bool CountsBoth(int mode) {
  // ActivateMode and CloseMode both rely on this test, so whatever one adds to the counters the
  // other takes off. The answer for a mode must not change while it is active.
  return mode == SM_MINIGAME || mode == SM_CAMERA_MOVE || mode == SM_WAIT || mode == SM_ITEM_MENU ||
         mode == SM_PATH_WAIT || mode == SM_FADE_OUT || mode == SM_FADE_IN;
}

float Clamp(float v, float lo, float hi) { return std::min(std::max(v, lo), hi); }

}  // namespace

// ---- mode queue ------------------------------------------------------------------

void CBaseBack::PushMode(int mode, int arg) {
  // A mode starts only when it lands at the front. For one that has to wait, arg is dropped here;
  // it later starts with the arg of the PopMode that uncovers it.
  ModeQueue.push_back(mode);
  if (ModeQueue.size() == 1) ActivateMode(arg);
}

// CloseMode runs with the old mode still in front, so modes pushed by its actions only queue up.
// The same arg then reaches the next mode, and most modes pop themselves on a non-zero one. With
// {SM_WAIT, SM_ITEM_MENU, SM_TUTORIAL}, PopMode(1) closes the first two and stops at the tutorial.
void CBaseBack::PopMode(int arg) {
  if (ModeQueue.empty()) return;
  CloseMode(arg);
  ModeQueue.erase(ModeQueue.begin());
  ActivateMode(arg);
}

int CBaseBack::GetMode() const { return ModeQueue.empty() ? 0 : ModeQueue.front(); }

void CBaseBack::ActivateMode(int arg) {
  WrongItemTip = 0;
  if (ModeQueue.empty()) return;
  const int mode = ModeQueue.front();
  // The counters go up before the switch, because a mode that cannot start pops itself in there
  // and CloseMode takes them down again.
  if (CountsBoth(mode)) {
    ++Busy;
    ++InputBlocked;
  } else if (mode == SM_MAGNIFIER) {
    // The magnifier raises Busy but leaves InputBlocked alone.
    ++Busy;
  }
  switch (mode) {
    case SM_MINIGAME:
      if (arg) {
        PopMode(arg);
      } else if (HostedMiniGame == nullptr) {
        PopMode(0);
      } else {
        HostedMiniGame->Start();
        if (mInputSys) mInputSys->ClearStateButton();
        if (HostedMiniGame->StopsSceneSounds()) FadeOutAmbientSounds();
      }
      break;
    case SM_CAMERA_MOVE:
      if (arg) {
        PopMode(arg);
      } else if (CameraMoves.empty()) {
        PopMode(0);
      } else {
        const SCameraMove& m = CameraMoves.front();
        // An empty Target means the move carries its own Point; otherwise the point is looked up
        // by name. OverlayOff is inverted into the show flag.
        if (m.Kind == L"start") {
          const bool ok = m.Target.empty()
                              ? StartZoom(m.Point, m.ZoomScale, m.OverlayScale, m.Speed, m.OverlayOff == 0)
                              : ZoomToObject(m.Target, m.ZoomScale, m.OverlayScale, m.Speed, m.OverlayOff == 0);
          // A zoom that did not start will not reach the end that pops this mode, so it is popped
          // here or the queue would stall.
          if (!ok) PopMode(0);
        } else if (m.Kind == L"end") {
          if (!StartZoomOut()) PopMode(0);
        }
      }
      break;
    case SM_WAIT:
      // Starting the wait needs no work, since UpdateWaitAction counts down the front step.
      if (arg)
        PopMode(arg);
      else if (WaitSteps.empty())
        PopMode(0);
      break;
    case SM_ITEM_MENU:
      if (arg) {
        PopMode(arg);
      } else if (mEpisodePanel == nullptr || ItemMenuNames.empty() ||
                 !mEpisodePanel->ShowFoundItem(ItemMenuNames.front())) {
        // The found-item window belongs to the game panel; when it cannot
        // open the mode ends at once.
        PopMode(0);
      }
      break;
    case SM_PATH_WAIT:
      if (!StartPathWait()) PopMode(arg);
      break;
    case SM_MAGNIFIER:
      if (arg) PopMode(arg);
      break;
    case SM_FADE_OUT:
      // Both fade modes ignore arg. They end in UpdateFadeScreen when the level reaches 1 or 0.
      ShowFadeScreen();
      break;
    case SM_FADE_IN:
      HideFadeScreen();
      break;
    case SM_TUTORIAL:
      break;
    default:
      if (arg) PopMode(arg);
      break;
  }
}

void CBaseBack::CloseMode(int arg) {
  if (ModeQueue.empty()) return;
  const int mode = ModeQueue.front();
  if (CountsBoth(mode)) {
    --Busy;
    --InputBlocked;
  } else if (mode == SM_MAGNIFIER) {
    --Busy;
  }
  switch (mode) {
    case SM_MINIGAME:
      // The close action runs for arg 0 and 2 only; with 1, for example, the mini-game mode closes
      // without it.
      if ((arg == 0 || arg == 2) && HostedMiniGame)
        RunAction(L"close_mini_" + HostedMiniGame->GetName(), 0, nullptr, -1);
      break;
    case SM_CAMERA_MOVE:
      if (!CameraMoves.empty()) {
        // The name is copied and the move erased before the action runs, so the action finds the
        // list already without it. The action gets 0 after a normal end and 2 when arg was
        // non-zero.
        const std::wstring endAction = CameraMoves.front().EndAction;
        CameraMoves.erase(CameraMoves.begin());
        if (!endAction.empty()) RunAction(endAction, arg != 0 ? 2 : 0, nullptr, -1);
      }
      break;
    case SM_WAIT:
      if (!WaitSteps.empty()) WaitSteps.erase(WaitSteps.begin());
      break;
    case SM_ITEM_MENU:
      if (!ItemMenuNames.empty()) {
        const std::wstring item = ItemMenuNames.front();
        RunChapterAction(L"a_close_pmenu_" + item);
        RunChapterAction(L"a_add_predmet_" + item);
        // The list is tested again because the two chapter actions above may have changed it. The
        // name was copied for the same reason.
        if (!ItemMenuNames.empty()) ItemMenuNames.erase(ItemMenuNames.begin());
      }
      break;
    case SM_PATH_WAIT:
      // With arg 0 the path groups are left as they are; only a non-zero arg has them finished
      // from here.
      if (arg != 0) FinishPathGroups(false);
      break;
    case SM_TUTORIAL:
      TutorialName.clear();
      break;
    default:
      break;
  }
}

// Stricter than IsInteractive, which accepts queued modes as long as Busy is 0. A tutorial raises
// no counter, so on its own it leaves the scene interactive but not idle.
bool CBaseBack::IsIdle() const { return ModeQueue.empty() && Busy == 0; }

bool CBaseBack::IsInteractive() const {
  if (GetMode() == SM_MINIGAME && HostedMiniGame && HostedMiniGame->IsExclusive()) return false;
  return Busy == 0;
}

void CBaseBack::UpdateWaitAction(float dt) {
  if (GetMode() != SM_WAIT) return;
  if (WaitSteps.empty()) {
    PopMode(0);
    return;
  }
  // With a Time of 0.5 and a dt of 0.2 the step goes to 0.3, 0.1 and -0.1, and acts on the third
  // update.
  WaitSteps.front().Time -= dt;
  if (WaitSteps.front().Time > 0.0f) return;
  const std::wstring action = WaitSteps.front().Action;
  // The action runs while the wait is still in front, so modes it pushes line up behind and start
  // in order from the PopMode below, which also erases this step.
  if (!action.empty()) RunAction(action, 0, nullptr, -1);
  PopMode(0);
}

// ---- item menu and tutorial ------------------------------------------------------------

bool CBaseBack::OpenItemMenu(const std::wstring& item) {
  // A name already waiting is refused, so each name in the list stands for one queued menu mode.
  // The name is stored before the mode is pushed because activation reads it at once.
  if (std::find(ItemMenuNames.begin(), ItemMenuNames.end(), item) != ItemMenuNames.end()) return false;
  ItemMenuNames.push_back(item);
  PushMode(SM_ITEM_MENU, 0);
  return true;
}

void CBaseBack::UpdateItemMenu(float dt, qvxgame::CMouseCursor* cursor) {
  if (GetMode() != SM_ITEM_MENU) return;
  if (mEpisodePanel == nullptr) {
    PopMode(0);  // no found-item window without the game panel
    return;
  }
  const int result = mEpisodePanel->UpdateFoundItemWindow(dt, cursor);
  // A result of -1 gives the item to the episode but keeps the mode; only -2 ends it. Other
  // results leave the window open.
  if (result == -1) {
    if (Episode && !ItemMenuNames.empty()) Episode->AddPredmet(ItemMenuNames.front(), L"p_menu");
  } else if (result == -2) {
    PopMode(0);
  }
}

void CBaseBack::RenderItemMenu() {
  if (GetMode() == SM_ITEM_MENU && mEpisodePanel) mEpisodePanel->RenderFoundItemWindow();
}

int CBaseBack::OpenTutorial(const std::wstring& name) {
  TutorialName = name;
  PushMode(SM_TUTORIAL, 0);
  return 1;
}

void CBaseBack::CloseTutorial(const std::wstring&) {
  // The name passed in is not used; whichever tutorial is in front gets closed. Outside the
  // tutorial mode the call does nothing.
  if (GetMode() != SM_TUTORIAL) return;
  if (TutorialDialog) {
    // The box's check box turns the tutorial messages off for good.
    if (TutorialDialog->GetCheck()) mCurrentUser.ShowTips = 0;
    TutorialDialog->Close(1, 0.0f);
  }
  PopMode(0);
}

void CBaseBack::OnTutorialClosed() {
  if (GetMode() != SM_TUTORIAL) return;
  if (TutorialDialog) TutorialDialog->Close(1, 0.0f);
  CloseTutorial(TutorialName);
}

void CBaseBack::UpdateTutorial(float dt, qvxgame::CMouseCursor* cursor) {
  if (GetMode() != SM_TUTORIAL) {
    // A box outside its mode still gets updates, but the result is ignored, so it cannot close
    // anything.
    if (TutorialDialog) TutorialDialog->Update(dt, cursor);
    return;
  }
  // Without a box there is nothing to wait for.
  if (TutorialDialog == nullptr) {
    CloseTutorial(TutorialName);
    return;
  }
  // The tutorial stays until an update returns a result with bit 0x80 set.
  if ((TutorialDialog->Update(dt, cursor) & 0x80) == 0) return;
  if (TutorialDialog->GetCheck()) mCurrentUser.ShowTips = 0;
  CloseTutorial(TutorialName);
}

void CBaseBack::RenderTutorial() {
  if (GetMode() == SM_TUTORIAL && TutorialDialog) TutorialDialog->Render();
}

// ---- zoom --------------------------------------------------------------------------------

// The view follows the pan point: it is held inside what the scaled view can
// show, and the overshoot moves the overlay instead.
void CBaseBack::ApplyZoomView(bool placeOverlay, bool regionOffset) {
  const float s = ScaleNow;
  // The share of the half-scene the view may move by. At scale 2 it is 0.5, so x stays within -256
  // to 256 and z within -135 to 192; at scale 1 it is 0 and the view cannot move.
  const float f = s != 0.0f ? 1.0f - 1.0f / s : 0.0f;
  const float boundsX[2] = {-512.0f * f, 512.0f * f};
  const float boundsZ[2] = {-270.0f * f, 384.0f * f};
  const float x = Clamp(PanNow.x, boundsX[0], boundsX[1]);
  const float z = Clamp(PanNow.z, boundsZ[0], boundsZ[1]);
  if (placeOverlay) {
    // At scale 2 a pan x of 300 is held at 256 and the overlay moves by (300 - 256) * 2 = 88. An
    // axis inside its bounds keeps the offset it had.
    if (x != PanNow.x) OverlayOffset.x = (PanNow.x - x) * s;
    if (z != PanNow.z) OverlayOffset.z = (PanNow.z - z) * s;
  }
  PanNow.x = x;
  PanNow.z = z;
  PanNow.y = 0.0f;
  if (placeOverlay && ZoomOverlay) ZoomOverlay->SetPosition3D(OverlayOffset);
  qvxmath::Mat4Identity(SceneMatrix);
  SceneMatrix(0, 0) = s;
  SceneMatrix(2, 2) = s;
  // Scaling and then moving by -x * s puts the pan point at the origin. A scene with a parent gets
  // 50 more on z when the caller asks for it.
  SceneMatrix(3, 0) = -x * s;
  SceneMatrix(3, 2) = -z * s + ((regionOffset && Parent) ? 50.0f : 0.0f);
  ApplyZoomMatrix();
}

bool CBaseBack::StartZoom(const qvxmath::Vec3& point, float zoomScale, float overlayScale, float speed, int show) {
  // ZoomState is 0 when off, 1 while zooming in, 2 while held and 3 while zooming out. A zoom
  // starts only from 0, and a scale of 0 stands for the default of 2.
  if (ZoomState != 0) return false;
  qvxmath::Mat4Identity(SceneMatrix);
  ZoomScale = zoomScale == 0.0f ? 2.0f : zoomScale;
  OverlayScale = overlayScale == 0.0f ? 2.0f : overlayScale;
  ZoomState = 1;
  ScaleFrom = 1.0f;
  ScaleTo = ZoomScale;
  ScaleNow = 1.0f;
  OverlayScaleFrom = 2.0f;
  OverlayScaleTo = OverlayScale;
  OverlayScaleNow = 2.0f;
  PanFrom = qvxmath::Vec3(0.0f, 0.0f, 0.0f);
  PanTo = qvxmath::Vec3(Clamp(point.x, -512.0f, 512.0f), 0.0f, Clamp(point.z, -284.0f, 384.0f));
  PanNow = PanFrom;
  OverlayOffset = qvxmath::Vec3(0.0f, 245.0f, 0.0f);
  ShowZoomOverlay = show;
  ZoomSpeed = speed;
  ZoomProgress = 0.0f;
  // A step of zero time puts the starting view in place at once. It has an effect only while a
  // camera move or the magnifier is the front mode.
  UpdateZoom(0.0f, 0);
  SetZoomObjectsAlpha(0.0f);
  return true;
}

bool CBaseBack::ZoomToObject(const std::wstring& name, float zoomScale, float overlayScale, float speed, int show) {
  if (ZoomState != 0) return false;
  qvxmath::Vec3 point(0.0f, 0.0f, 0.0f);
  // Objects are searched before triangles, and within an entry the kind that was searched for is
  // preferred. An unknown name returns false with the zoom state untouched.
  if (const SBackObject* e = GetEntry(GetObjectIndex(name))) {
    if (e->Object)
      point = e->Object->GetPosition3D();
    else if (e->Triangle)
      point = e->Triangle->GetPosition3D();
  } else if (const SBackObject* t = GetEntry(GetTriangleIndex(name))) {
    if (t->Triangle)
      point = t->Triangle->GetPosition3D();
    else if (t->Object)
      point = t->Object->GetPosition3D();
  } else {
    return false;
  }
  StartZoom(point, zoomScale, overlayScale, speed, show);
  SetZoomObjectsAlpha(0.0f);
  return true;
}

bool CBaseBack::StartZoomOut() {
  if (ZoomState != 2) return false;
  ZoomState = 3;
  ScaleFrom = ZoomScale;
  ScaleTo = 1.0f;
  OverlayScaleFrom = OverlayScale;
  OverlayScaleTo = 2.0f;
  // Starts from the current, already clamped pan, so a view moved by PanZoom goes back without a
  // jump.
  PanFrom = PanNow;
  PanTo = qvxmath::Vec3(0.0f, 0.0f, 0.0f);
  ZoomProgress = 0.0f;
  UpdateZoom(0.0f, 0);
  return true;
}

void CBaseBack::UpdateZoom(float dt, int force) {
  const int front = GetMode();
  if (force != 1 && front != SM_CAMERA_MOVE && front != SM_MAGNIFIER) return;
  if (ZoomState != 1 && ZoomState != 3) return;
  // Scales below 2 run faster: at 1.5 the time step is multiplied by 2 / 1.5, about 1.33.
  if (ZoomScale < 2.0f && ZoomScale > 0.0f) dt *= 2.0f / ZoomScale;
  ZoomProgress += ZoomSpeed * dt;
  auto lerp = [](float a, float b, float e) { return a + e * (b - a); };
  auto setOverlay = [&](float alpha, float scale) {
    if (ZoomOverlay) {
      ZoomOverlay->SetAlpha(alpha);
      ZoomOverlay->SetScale(qvxmath::Vec3(scale, 1.0f, scale));
    }
  };
  if (ZoomState == 1) {
    // Zooming in ends at a progress of 0.5 and zooming out at 1.0, so at the same speed the way in
    // takes half as long.
    if (ZoomProgress >= 0.5f) {
      setOverlay(1.0f, OverlayScaleTo);
      OverlayScaleNow = OverlayScaleTo;
      ScaleNow = ScaleTo;
      PanNow = PanTo;
      // Must be set before PopMode, which may start a queued "end" move at once, and StartZoomOut
      // accepts only state 2.
      ZoomState = 2;
      ApplyZoomView(true, true);
      // Under the magnifier the mode has to outlast the zoom; UpdateZoomHold pops it after the way
      // back.
      if (force == 0 && front != SM_MAGNIFIER) PopMode(0);
      return;
    }
    const float e = 2.0f * ZoomProgress;
    ScaleNow = lerp(ScaleFrom, ScaleTo, e);
    OverlayScaleNow = lerp(OverlayScaleFrom, OverlayScaleTo, e);
    PanNow = qvxmath::Vec3(lerp(PanFrom.x, PanTo.x, e), 0.0f, lerp(PanFrom.z, PanTo.z, e));
    setOverlay(e, OverlayScaleNow);
    ApplyZoomView(true, true);
    return;
  }
  // Zooming out.
  if (ZoomProgress >= 1.0f) {
    setOverlay(0.0f, OverlayScaleTo);
    OverlayScaleNow = OverlayScaleTo;
    // The objects get full alpha before the list is cleared, since the list is what says which
    // ones to restore.
    SetZoomObjectsAlpha(1.0f);
    ClearZoomObjects();
    ScaleNow = 1.0f;
    PanNow = qvxmath::Vec3(0.0f, 0.0f, 0.0f);
    ZoomState = 0;
    ApplyZoomView(false, true);
    if (GetMode() != SM_MAGNIFIER) PopMode(0);
    return;
  }
  // The hidden objects come back during the first half of the way out: alpha is 0.5 at a progress
  // of 0.25 and full from 0.5 on.
  SetZoomObjectsAlpha(std::min(1.0f, 2.0f * ZoomProgress));
  const float e = ZoomProgress;
  ScaleNow = lerp(ScaleFrom, ScaleTo, e);
  OverlayScaleNow = lerp(OverlayScaleFrom, OverlayScaleTo, e);
  PanNow = qvxmath::Vec3(lerp(PanFrom.x, PanTo.x, e), 0.0f, lerp(PanFrom.z, PanTo.z, e));
  setOverlay(1.0f - e, OverlayScaleNow);
  ApplyZoomView(false, true);
}

void CBaseBack::PanZoom(const qvxmath::Vec3& point) {
  // Panning works only while the zoom is held, so it cannot disturb a running move.
  if (ZoomState != 2) return;
  PanNow = qvxmath::Vec3(Clamp(point.x, -512.0f, 512.0f), 0.0f, Clamp(point.z, -284.0f, 384.0f));
  ApplyZoomView(true, false);
}

void CBaseBack::RenderZoomOverlay() {
  if (ZoomState != 0 && ShowZoomOverlay && ZoomOverlay) ZoomOverlay->Render();
}

void CBaseBack::UpdateZoomHold(float dt) {
  if (GetMode() != SM_MAGNIFIER) return;
  // The hold goes from 1 (zooming in) to 2 (held for a timer of 5) to -1 (zooming out) and back to
  // 0. The single PopMode at the end releases the magnifier, because UpdateZoom does not pop in
  // that mode.
  if (ZoomHoldState == 1) {
    if (ZoomState == 2) {
      ZoomHoldState = 2;
      ZoomHoldTimer = 5.0f;
    } else {
      UpdateZoom(dt, 0);
    }
  } else if (ZoomHoldState == 2) {
    ZoomHoldTimer -= dt;
    if (ZoomHoldTimer <= 0.0f) {
      ZoomHoldState = -1;
      StartZoomOut();
    }
  } else if (ZoomHoldState == -1) {
    if (ZoomState == 0) {
      ZoomHoldState = 0;
      PopMode(0);
    } else {
      UpdateZoom(dt, 0);
    }
  }
}

// The object is hidden as soon as it is added, even with no zoom running. A triple already listed
// returns false and changes nothing.
bool CBaseBack::AddZoomObject(const std::wstring& kind, const std::wstring& tag, const std::wstring& name) {
  for (const SZoomObject& z : ZoomObjects)
    if (z.Kind == kind && z.Tag == tag && z.Name == name) return false;
  ZoomObjects.push_back({kind, tag, name});
  auto fade = [](SBackObject* e) {
    if (e && e->Object) e->Object->SetAlpha(0.0f);
  };
  if (kind == L"simple") {
    auto g = SimpleGroups.find(tag);
    if (g != SimpleGroups.end())
      for (const SSimpleObject& o : g->second)
        if (o.Name == name) fade(GetEntry(o.Entry));
  } else if (kind == L"complex") {
    auto g = ComplexGroups.find(tag);
    if (g != ComplexGroups.end())
      for (const SComplexObject& o : g->second)
        if (o.Name == name)
          for (const SKusok& k : o.ActivePieces) {
            SBackObject* e = GetEntry(k.Entry);
            if (e && e->Visible) fade(e);
          }
  } else if (kind == L"object") {
    fade(GetEntry(GetObjectIndex(name)));
  }
  return true;
}

void CBaseBack::SetZoomObjectsAlpha(float alpha) {
  auto set = [alpha](SBackObject* e) {
    if (e && e->Object) e->Object->SetAlpha(alpha);
  };
  // Entries are looked up by name on each call, so an object that has since left its group is
  // passed over. For complex objects only visible pieces are touched.
  for (const SZoomObject& z : ZoomObjects) {
    if (z.Kind == L"simple") {
      auto g = SimpleGroups.find(z.Tag);
      if (g != SimpleGroups.end())
        for (const SSimpleObject& o : g->second)
          if (o.Name == z.Name) set(GetEntry(o.Entry));
    } else if (z.Kind == L"complex") {
      auto g = ComplexGroups.find(z.Tag);
      if (g != ComplexGroups.end())
        for (const SComplexObject& o : g->second)
          if (o.Name == z.Name)
            for (const SKusok& k : o.Pieces) {
              SBackObject* e = GetEntry(k.Entry);
              if (e && e->Visible) set(e);
            }
    } else if (z.Kind == L"object") {
      set(GetEntry(GetObjectIndex(z.Name)));
    }
  }
}

void CBaseBack::ClearZoomObjects() {
  // The chapter's notice for a complex object that was faded is an empty
  // hook; clearing the list is all that is left to do.
  ZoomObjects.clear();
}

// ---- dimmer and fade screen --------------------------------------------------------------

void CBaseBack::ShowDimmer(float maxAlpha) {
  if (DimmerState == 0) {
    DimmerState = 1;
    if (DimmerModel) DimmerModel->SetAlpha(0.0f);
    DimmerLevel = 0.0f;
    DimmerMaxAlpha = maxAlpha;
  } else if (DimmerState == -1) {
    DimmerState = 1;
    DimmerMaxAlpha = maxAlpha;
  }
}

void CBaseBack::HideDimmer(float hold) {
  if (DimmerState == 2) {
    DimmerState = -1;
    if (DimmerModel) DimmerModel->SetAlpha(DimmerMaxAlpha);
    // A level above 1 acts as the hold. It falls by 4 per unit of time, so a hold of 0.5 starts at
    // 3, takes 0.5 to reach 1 and another 0.25 to fade out.
    DimmerLevel = hold * 4.0f + 1.0f;
  } else if (DimmerState == 1) {
    // Hiding during the rise turns around from the current level, and the hold is not used.
    DimmerState = -1;
  }
}

void CBaseBack::UpdateDimmer(float dt) {
  if (DimmerState == 1) {
    DimmerLevel += 4.0f * dt;
    if (DimmerLevel >= 1.0f) {
      DimmerLevel = 1.0f;
      DimmerState = 2;
    }
    if (DimmerModel) DimmerModel->SetAlpha(DimmerMaxAlpha * DimmerLevel);
  } else if (DimmerState == -1) {
    DimmerLevel -= 4.0f * dt;
    if (DimmerLevel <= 0.0f) {
      DimmerLevel = 0.0f;
      DimmerState = 0;
    }
    // While the level is still above 1 the alpha stays at its maximum, which makes the hold look
    // steady.
    if (DimmerModel) DimmerModel->SetAlpha(DimmerLevel > 1.0f ? DimmerMaxAlpha : DimmerMaxAlpha * DimmerLevel);
  }
}

void CBaseBack::RenderDimmer() {
  if (DimmerState != 0 && DimmerModel) DimmerModel->Render();
}

void CBaseBack::ShowFadeScreen() {
  if (FadeScreenState == 0) {
    FadeScreenState = 1;
    if (FadeScreenModel) FadeScreenModel->SetAlpha(0.0f);
    FadeScreenLevel = 0.0f;
  } else if (FadeScreenState == -1) {
    FadeScreenState = 1;
  }
}

void CBaseBack::HideFadeScreen() {
  if (FadeScreenState == 2) {
    FadeScreenState = -1;
    if (FadeScreenModel) FadeScreenModel->SetAlpha(1.0f);
    FadeScreenLevel = 1.0f;
  } else if (FadeScreenState == 1) {
    FadeScreenState = -1;
  }
}

void CBaseBack::UpdateFadeScreen(float dt) {
  if (FadeScreenState == 1) {
    FadeScreenLevel += 4.0f * dt;
    if (FadeScreenLevel >= 1.0f) {
      FadeScreenLevel = 1.0f;
      // State and alpha are settled before PopMode, because the pop may start a fade-in at once
      // and HideFadeScreen acts on state 2. The return keeps this call from writing over what the
      // next mode has set.
      FadeScreenState = 2;
      if (FadeScreenModel) FadeScreenModel->SetAlpha(FadeScreenLevel);
      PopMode(0);
      return;
    }
  } else if (FadeScreenState == -1) {
    FadeScreenLevel -= 4.0f * dt;
    if (FadeScreenLevel <= 0.0f) {
      FadeScreenLevel = 0.0f;
      FadeScreenState = 0;
      if (FadeScreenModel) FadeScreenModel->SetAlpha(FadeScreenLevel);
      PopMode(0);
      return;
    }
  } else {
    return;
  }
  if (FadeScreenModel) FadeScreenModel->SetAlpha(FadeScreenLevel);
}

void CBaseBack::RenderFadeScreen() {
  if (FadeScreenState != 0 && FadeScreenModel) FadeScreenModel->Render();
}

// ---- object fades ----------------------------------------------------------------------------

void CBaseBack::ApplyAlphaCommand(int index, const std::wstring& command) {
  SBackObject* e = GetEntry(index);
  if (e == nullptr) return;
  // An entry has at most one fade. The old one is dropped before the command is read, so an
  // unknown command still cancels it.
  ObjectFades.erase(std::remove_if(ObjectFades.begin(), ObjectFades.end(),
                                   [index](const SObjectFade& f) { return f.Entry == index; }),
                    ObjectFades.end());
  std::vector<std::wstring> parts;
  SplitString(command, L"_", parts);
  if (parts.empty()) return;
  const std::wstring& word = parts[0];
  auto partDuration = [&](float otherwise) {
    // A duration counts only when the command has exactly two parts, as in "alpha-_0.5". One that
    // cannot be read, or is zero or less, becomes 1, which also keeps UpdateObjectFades from
    // dividing by zero.
    if (parts.size() != 2) return otherwise;
    float d = 0.0f;
    try {
      d = std::stof(parts[1]);
    } catch (...) {
      d = 0.0f;
    }
    return d <= 0.0f ? 1.0f : d;
  };
  SObjectFade fade;
  fade.Entry = index;
  if (word == L"alpha1+" || word == L"alpha2+" || word == L"alpha+") {
    fade.Direction = 0;
    fade.Alpha = 0.0f;
    if (e->Object) e->Object->SetAlpha(0.0f);
    fade.Duration = partDuration(1.0f);
  } else if (word == L"alpha1-" || word == L"alpha2-" || word == L"alpha-") {
    fade.Direction = 1;
    fade.Alpha = 1.0f;
    if (e->Object) e->Object->SetAlpha(1.0f);
    // A fade-out makes the object visible first, or there would be nothing to see fading.
    e->Visible = 1;
    fade.Duration = partDuration(word == L"alpha1-" ? 0.7f : 1.0f);
  } else {
    return;
  }
  ObjectFades.push_back(fade);
}

void CBaseBack::UpdateObjectFades(float dt, float alphaScale) {
  // The index moves on only when nothing was erased, since erasing shifts the next fade into the
  // same slot.
  for (size_t i = 0; i < ObjectFades.size();) {
    SObjectFade& f = ObjectFades[i];
    SBackObject* e = GetEntry(f.Entry);
    if (e == nullptr) {
      ObjectFades.erase(ObjectFades.begin() + static_cast<std::ptrdiff_t>(i));
      continue;
    }
    f.Timer += dt;
    bool done = false;
    if (f.Direction == 0) {
      if (f.Timer >= f.Duration) {
        f.Alpha = 1.0f;
        done = true;
      } else {
        f.Alpha = f.Timer / f.Duration;
      }
      if (e->Object) e->Object->SetAlpha(f.Alpha * alphaScale);
    } else if (f.Timer < f.Duration) {
      // With a duration of 0.7 and a timer of 0.35 the alpha is 0.5, before alphaScale is applied.
      f.Alpha = 1.0f - f.Timer / f.Duration;
      if (e->Object) e->Object->SetAlpha(f.Alpha * alphaScale);
    } else {
      // The object ends hidden but with its alpha back at 1, so it appears in full when it is next
      // made visible.
      e->Visible = 0;
      if (e->Object) e->Object->SetAlpha(1.0f);
      done = true;
    }
    if (done)
      ObjectFades.erase(ObjectFades.begin() + static_cast<std::ptrdiff_t>(i));
    else
      ++i;
  }
}

void CBaseBack::FinishObjectFades() {
  // Fades in both directions end at full alpha. Visible is not changed, so an object caught fading
  // out stays shown.
  for (const SObjectFade& f : ObjectFades)
    if (SBackObject* e = GetEntry(f.Entry))
      if (e->Object) e->Object->SetAlpha(1.0f);
  ObjectFades.clear();
}

// ---- named floats ------------------------------------------------------------------------------

void CBaseBack::SetNamedFloat(const std::wstring& name, float value) {
  // An existing name is overwritten in place, which keeps one entry per name.
  for (SNamedFloat& f : NamedFloats)
    if (f.Name == name) {
      f.Value = value;
      return;
    }
  NamedFloats.push_back({name, value});
}

void CBaseBack::RemoveNamedFloat(const std::wstring& name) {
  NamedFloats.erase(
      std::remove_if(NamedFloats.begin(), NamedFloats.end(), [&](const SNamedFloat& f) { return f.Name == name; }),
      NamedFloats.end());
}

float CBaseBack::GetNamedFloat(const std::wstring& name) {
  for (const SNamedFloat& f : NamedFloats)
    if (f.Name == name) return f.Value;
  // A missing name reads as -1, so a stored -1 looks the same as no value.
  return -1.0f;
}
