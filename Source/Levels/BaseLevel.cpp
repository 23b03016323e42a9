/*
 * Runs a level scene on top of CBaseBack, together with the close-up regions that belong to it.
 * InitBack collects the regions named in the player's progress, StartBack enters the level and
 * resets them, and Update and Render then serve each frame. OpenRegion picks one region as
 * CurrentRegion, ActivateMode starts it, and UpdateRegion moves the mode from SM_REGION through
 * SM_REGION_CLOSING or SM_REGION_DONE until the region is let go. Many object changes, queries and
 * actions go to the level and its regions alike. The regions are borrowed from mLogic, so the maps
 * and pointers here do not own them.
 */
#include "Levels/BaseLevel.h"

#include "Globals.h"
#include "Interface/HintMenu.h"
#include "Logic/BaseEpisod.h"
#include "Logic/EpisodInfo.h"
#include "Logic/EpisodeServices.h"
#include "Logic/Logic.h"
#include "Logic/UserInfo.h"
#include "MiniGame/BaseMiniGame.h"
#include "Regions/BaseRegion.h"
#include "Roliki/BaseRolik.h"
#include "TiXml/TiXml.h"
#include "qvxcore/InputSystem.h"
#include "qvxcore/Log.h"
#include "qvxgame/DialogManager.h"
#include "qvxgame/GameCore.h"
#include "qvxgame/GameSoundSystem.h"
#include "qvxgame/ParticleSystem.h"
#include "qvxgame/TriangleObject3D.h"

namespace {

SEpisodInfo& Progress() { return mCurrentUser.Progress; }

qvxgame::CGameSoundSystem* Sound() { return SoundOf(mGameCore); }

bool IsRegionMode(int mode) { return mode == SM_REGION || mode == SM_REGION_CLOSING || mode == SM_REGION_DONE; }

// The clip's fade over the level; a clip without a positive fade time is
// gone at once instead of dividing by zero.
float ClipFadeStep(float dt, float alpha, float timeToHide) {
  // The fade has two stretches. With timeToHide 2 and dt 0.1 the step is 0.05, so alpha goes from
  // 1 to 0 in about 20 frames. Below zero it falls by half of dt, which keeps the clip about two
  // more time units before OnUpdate drops it at -1.
  if (alpha > 0.0f) return timeToHide > 0.0f ? dt / timeToHide : alpha;
  return dt * 0.5f;
}

}  // namespace

CBaseLevel::CBaseLevel() = default;

CBaseLevel::~CBaseLevel() { CBaseLevel::Release(0); }

// ChildRegions holds plain pointers to regions found through mLogic, so clearing it forgets them
// without deleting them.
void CBaseLevel::Release(int flags) {
  ChildRegions.clear();
  PortalAreas.clear();
  Portals.clear();
  CurrentRegion = nullptr;
  CBaseBack::Release(flags);
}

std::vector<CBaseBack*> CBaseLevel::RegionList() const {
  std::vector<CBaseBack*> out;
  for (const auto& [name, region] : ChildRegions) out.push_back(region);
  return out;
}

// ---- binding, loading, entering ------------------------------------------------------------

int CBaseLevel::ResetBack(CBaseEpisod* episode, CBaseBack* parent) {
  // A saved chapter takes the same road as a new one, so the region list is rebuilt here too.
  // CBaseBack::InitBack calls CBaseBack::ResetBack by its qualified name, which keeps this
  // override from being entered again.
  Episode = episode;
  return InitBack(episode, parent);
}

// Returns 0 when mLogic or the level's progress record is missing. ChildRegions has been emptied
// by then, so no region of an earlier chapter stays bound.
int CBaseLevel::InitBack(CBaseEpisod* episode, CBaseBack* parent) {
  if (!CBaseBack::InitBack(episode, parent)) return 0;
  OpenFromObject.clear();
  HostedMiniGame = nullptr;
  CurrentRegion = nullptr;
  ChildRegions.clear();
  if (mLogic == nullptr) return 0;
  SBackProgress* back = nullptr;
  if (!Progress().FindBackProgress(GetName(), back)) {
    KEST_LOG_ERROR(L"No find info sadanies back %s", GetName().c_str());
    return 0;
  }
  // The names in RegionEnd decide which regions belong to the level; the values are not used here.
  for (const auto& [name, value] : back->RegionEnd) {
    CBaseRegion* region = mLogic->FindRegion(name);
    // A name that mLogic does not know is skipped without failing the level.
    if (region == nullptr || ChildRegions.count(name)) continue;
    region->InitBack(Episode, this);
    ChildRegions.emplace(name, region);
  }
  return 1;
}

// Links each portal entry to a triangle named after it: a portal called door looks for TPOC_door.
// RunClickActions later uses that triangle as the camera's target.
bool CBaseLevel::LoadLogicInfo(const TiXmlElement* level) {
  const bool ok = CBaseBack::LoadLogicInfo(level);
  PortalAreas.clear();
  if (!ok) return ok;
  auto group = SimpleGroups.find(L"portal");
  if (group == SimpleGroups.end()) return ok;
  for (const SSimpleObject& portal : group->second) {
    const int area = GetTriangleIndex(L"TPOC_" + portal.Name);
    // A negative index means there is no such triangle, and the portal then works without a camera
    // move.
    if (area >= 0) PortalAreas.emplace(portal.Entry, area);
  }
  return ok;
}

// Shared pointers and lists are reset before the base start, because that start runs the scene's
// actions, which must not meet state from the previous visit. Regions, glints and portals follow,
// since they depend on the restored object states.
int CBaseLevel::StartBack(int flags) {
  if (mDialogManager) mDialogManager->Stop();
  // Both systems belong to the episode panel. Without a panel they stay null, and updating and
  // drawing skip them.
  SceneParticleSystem = nullptr;
  GlintSystem = nullptr;
  OpenFromObject.clear();
  TutorialDialog = mHintMenu;
  if (TutorialDialog) TutorialDialog->Close(1, 0.0f);
  if (mEpisodePanel) {
    mEpisodePanel->Restart();
    SceneParticleSystem = mEpisodePanel->GetLevelParticleSystem();
    if (SceneParticleSystem) SceneParticleSystem->Clear();
    GlintSystem = mEpisodePanel->GetLevelGlintSystem();
    if (GlintSystem) {
      GlintSystem->Clear();
      qvxmath::Mat4 identity;  // a default matrix is all zeros
      GlintSystem->SetWorldMatrix3D(qvxmath::Mat4Identity(identity));
    }
  }
  HostedMiniGame = nullptr;
  CurrentRegion = nullptr;
  Portals.clear();
  if (!CBaseBack::StartBack(flags)) return 0;
  // Flags 0 only resets the close-ups; ActivateMode starts a region with flag 1 when it is really
  // opened.
  for (auto& [name, region] : ChildRegions)
    if (!region->StartBack(0)) return 0;
  UpdateRegionGlints();
  auto portals = SimpleGroups.find(L"portal");
  if (portals != SimpleGroups.end())
    for (const SSimpleObject& p : portals->second) {
      // Only entries in state 1 become portals. AddPortal ignores an entry that is already listed,
      // so one added during the base start is not doubled.
      const SBackObject* e = GetEntry(p.Entry);
      if (e && e->State == 1) AddPortal(p.Entry);
    }
  // The area triangles serve as positions for the camera, so they are kept from being drawn as
  // part of the scene.
  for (const auto& [portal, area] : PortalAreas)
    if (SBackObject* e = GetEntry(area)) {
      e->Visible = 0;
      e->VisibleTri = 0;
    }
  // A clip that is still set fades from full opacity in the new scene.
  FadingClipAlpha = 1.0f;
  return 1;
}

// Regions are unloaded with 3 whatever flags the level itself gets.
int CBaseLevel::UnLoad(int flags) {
  for (auto& [name, region] : ChildRegions) region->UnLoad(3);
  if (qvxgame::CGameSoundSystem* sound = Sound()) {
    for (const wchar_t* name : {L"I_Vzyatie_prizrachnogo_obekta", L"I_Tablichka"})
      if (sound->GetSoundState(name) == 0) sound->StopSound(name, 2.0f);
  }
  return CBaseBack::UnLoad(flags);
}

// ---- the frame -------------------------------------------------------------------------------

long CBaseLevel::Update(float dt, qvxgame::CMouseCursor* cursor) {
  // An exclusive mini-game takes the whole frame: no delayed actions, panel, dialogs or scene
  // sounds run beside it. Render makes the same test, so both must change together.
  if (GetMode() == SM_MINIGAME && HostedMiniGame && HostedMiniGame->IsExclusive()) {
    UpdateMiniGame(dt, cursor);
    UpdateCheats();
    return 0;
  }
  // A mini-game inside a close-up also has the frame to itself, and here even the cheats are left
  // out.
  if (GetMode() == SM_REGION && CurrentRegion && CurrentRegion->IsMiniGameRunning()) {
    UpdateRegion(dt, cursor);
    return 0;
  }
  // The cursor goes back to kind 0 first, so that a kind set by last frame's hover does not stick
  // once the mouse has left the object.
  ResetCursor();
  UpdateDelayedActions(dt);
  UpdateObjectGlints(dt);
  UpdateCursor(dt, cursor);
  OnUpdate(dt, cursor);
  UpdateZoom(dt, 0);
  UpdateObjectFades(dt, 1.0f);
  UpdateLevelExtras(dt);
  UpdateWaitAction(dt);
  UpdatePathObjects(dt);
  UpdateDimmer(dt);
  UpdateMiniGame(dt, cursor);
  UpdateRegion(dt, cursor);
  UpdateZoomHold(dt);
  UpdateFadeScreen(dt);
  UpdateObjectPulses(dt);
  UpdateAmbientSounds(dt);
  UpdateSceneMusic(dt);
  UpdateSoundEffects();
  UpdateTutorial(dt, cursor);
  UpdateItemMenu(dt, cursor);
  // The panel waits until the fading clip is gone, including the stretch in which its alpha is
  // already below zero. OnUpdate runs earlier in the frame, so the panel resumes in the same frame
  // that drops the clip.
  if (mEpisodePanel && mFadingRolik == nullptr) mEpisodePanel->Update(dt, cursor);
  if (mDialogManager) mDialogManager->Update(dt, cursor);
  UpdateCheats();
  return 0;
}

void CBaseLevel::UpdateCursor(float dt, qvxgame::CMouseCursor* cursor) { UpdateCursorObjects(dt, cursor, false); }

void CBaseLevel::OnUpdate(float dt, qvxgame::CMouseCursor* /*cursor*/) {
  // In episode state 10 the fade stands still, and RenderFadingClip leaves the clip out under the
  // same condition.
  if (mFadingRolik && !(Episode && Episode->GetState() == 10)) {
    FadingClipAlpha -= ClipFadeStep(dt, FadingClipAlpha, mFadingRolik->TimeToHide);
    mFadingRolik->Update(dt, nullptr);
    if (FadingClipAlpha < -1.0f) {
      mFadingRolik->UnLoad(3);
      mFadingRolik = nullptr;
    }
  }
  if (SceneParticleSystem) SceneParticleSystem->Update(dt, nullptr);
  if (GlintSystem) GlintSystem->Update(dt, nullptr);
}

void CBaseLevel::UpdateLevelExtras(float /*dt*/) {}
void CBaseLevel::UpdateLevelObjects(float dt) { UpdateObjects(dt); }

// Keeps the scene moving without playing it: objects, effects, zoom and panel advance, but no
// actions, modes, dialogs or sounds are updated.
void CBaseLevel::UpdatePassive(float dt, qvxgame::CMouseCursor* cursor) {
  UpdateObjects(dt);
  OnUpdate(dt, nullptr);
  UpdateZoom(dt, 1);
  if (mEpisodePanel) mEpisodePanel->UpdatePanel(dt, cursor);
}

void CBaseLevel::ResetCursor() {
  if (mEpisodePanel) mEpisodePanel->SetCursorKind(0, nullptr, nullptr);
}

// ---- drawing -----------------------------------------------------------------------------

long CBaseLevel::Render() {
  if (GetMode() == SM_MINIGAME && HostedMiniGame && HostedMiniGame->IsExclusive()) {
    RenderMiniGame();
    return 0;
  }
  if (GetMode() == SM_REGION && CurrentRegion && CurrentRegion->IsMiniGameRunning()) {
    RenderRegion();
    return 0;
  }
  // Objects are drawn in two passes around the panel. The second pass, with true, puts its objects
  // above the panel and the close-up.
  RenderObjects(false);
  // RenderHint's result is stored back, so the hint stops being drawn once it returns zero.
  if (HintShown && mEpisodePanel) HintShown = mEpisodePanel->RenderHint(qvxmath::Mat4(SceneMatrix));
  // Difficulty 2 hides glints and particles. OnUpdate still advances them, so only the drawing
  // depends on the setting.
  if (mCurrentUser.Difficulty != 2) {
    if (GlintSystem) GlintSystem->Render();
    if (SceneParticleSystem) SceneParticleSystem->Render();
  }
  // Hover marks last until this point; RunHoverActions has to set them again for the next frame.
  ClearPortalHover();
  // The dimmer lies over the scene but under the close-up, so an open region stays bright against
  // a darkened level.
  RenderDimmer();
  RenderZoomOverlay();
  RenderRegion();
  if (mEpisodePanel && !PanelHidden) mEpisodePanel->Render();
  RenderObjects(true);
  RenderItemMenu();
  RenderRegionTop();
  if (mEpisodePanel && !PanelHidden) mEpisodePanel->RenderTopLayer();
  if (mDialogManager) mDialogManager->Render();
  RenderTutorial();
  RenderFadeScreen();
  if (!PanelHidden) RenderFadingClip();
  RenderMiniGame();
  return 0;
}

// The clip's alpha is put back to 1 after drawing, so the fade does not stay on the clip object.
// The item on the cursor is drawn last to lie above the clip.
void CBaseLevel::RenderFadingClip() {
  if (mFadingRolik && !(Episode && Episode->GetState() == 10)) {
    mFadingRolik->SetAlpha(FadingClipAlpha);
    mFadingRolik->Render();
    mFadingRolik->SetAlpha(1.0f);
  }
  if (mEpisodePanel && GetMode() != SM_MINIGAME) mEpisodePanel->RenderCursorItem();
}

// PanelHidden holds for this one draw only. It leaves out the panel, its top layer, the fading
// clip and the cursor item.
void CBaseLevel::RenderWithoutPanel() {
  PanelHidden = 1;
  Render();
  PanelHidden = 0;
}

void CBaseLevel::RenderObjectsAndPanel() {
  RenderObjects(false);
  if (mEpisodePanel) {
    mEpisodePanel->Render();
    mEpisodePanel->RenderTopLayer();
  }
}

void CBaseLevel::RenderRegion() {
  // The mode is tested as well as the pointer, because OpenRegion sets CurrentRegion before
  // ActivateMode has started the region.
  if (CurrentRegion && IsRegionMode(GetMode())) CurrentRegion->Render();
}
void CBaseLevel::RenderRegionTop() {
  if (CurrentRegion && IsRegionMode(GetMode())) CurrentRegion->RenderTop();
}
void CBaseLevel::UpdateRegionAmbience(float dt) {
  if (CurrentRegion && IsRegionMode(GetMode())) CurrentRegion->UpdateAmbience(dt);
}
void CBaseLevel::RenderRegionExtra() {
  if (CurrentRegion) CurrentRegion->RenderExtra();
}

// ---- close-ups --------------------------------------------------------------------------

bool CBaseLevel::OpenRegion(const std::wstring& name, bool openOption, bool showFrame, bool onTop, bool fromObject) {
  // Only one close-up can be open at a time. This method prepares the region but pushes no mode
  // itself; the region starts in ActivateMode when SM_REGION becomes active.
  if (CurrentRegion) return false;
  auto it = ChildRegions.find(name);
  if (it == ChildRegions.end()) return false;
  CurrentRegion = it->second;
  CurrentRegion->Load(1);
  // OpenFromObject is the name of the clicked region object, or empty if no such click came
  // before. The region keeps it as the name under which its task is deleted on completion.
  CurrentRegion->SetResultName(OpenFromObject);
  CurrentRegion->SetOpenOption(openOption ? 1 : 0);
  CurrentRegion->SetShowFrame(showFrame ? 1 : 0);
  CurrentRegion->SetRenderOnTop(onTop ? 1 : 0);
  SSimpleObject* object = nullptr;
  // The open point is taken from the clicked object's triangle. If the object or its triangle is
  // missing, no point is set.
  if (fromObject && !OpenFromObject.empty() && FindSimpleObject(L"region", OpenFromObject, &object)) {
    const SBackObject* e = GetEntry(object->Entry);
    if (e && e->Triangle) {
      const qvxmath::Vec3 p = e->Triangle->GetPosition3D();
      CurrentRegion->SetOpenPoint(p.x, p.y, p.z);
    }
  }
  if (mEpisodePanel) mEpisodePanel->StopHint();
  return true;
}

void CBaseLevel::PushMode(int mode, int arg) {
  // A second magnifier request is dropped, so that one close is enough to leave that mode.
  if (mode == SM_MAGNIFIER && GetMode() == SM_MAGNIFIER) return;
  CBaseBack::PushMode(mode, arg);
}

void CBaseLevel::ActivateMode(int arg) {
  if (GetMode() != SM_REGION) {
    CBaseBack::ActivateMode(arg);
    return;
  }
  // CloseMode takes this count back. It is raised in the failing branch as well, ahead of PopMode.
  ++InputBlocked;
  if (arg == 0 && CurrentRegion) {
    CurrentRegion->StartBack(1);
    if (mInputSys) mInputSys->ClearStateButton();
    ShowDimmer(0.7f);
  } else {
    PopMode(arg);
  }
}

void CBaseLevel::CloseMode(int arg) {
  const int mode = GetMode();
  if (!IsRegionMode(mode)) {
    CBaseBack::CloseMode(arg);
    return;
  }
  --InputBlocked;
  // UpdateRegion clears CurrentRegion before its own final PopMode, so a task it has already
  // deleted is not deleted again here.
  if (arg != 0 && mode == SM_REGION_DONE && CurrentRegion && Episode)
    Episode->DeleteSadanieSimple(L"region", CurrentRegion->GetResultName());
  CurrentRegion = nullptr;
}

// Drives an open close-up by the code its Update returns. REGION_CLOSE and REGION_COMPLETED lead
// through a closing phase, while REGION_CLOSE_NOW ends the mode in the same frame.
void CBaseLevel::UpdateRegion(float dt, qvxgame::CMouseCursor* cursor) {
  const int mode = GetMode();
  if (mode == SM_REGION) {
    if (CurrentRegion == nullptr) {
      PopMode(0);
      return;
    }
    const int r = static_cast<int>(CurrentRegion->Update(dt, cursor));
    // A nonzero result can mean that the region's work has changed, so the level's glints are
    // checked again.
    if (r != 0) UpdateRegionGlints();
    if (r == REGION_CLOSE || r == REGION_COMPLETED) {
      // If BeginClose refuses, the mode stays SM_REGION and the region goes on updating next
      // frame.
      if (CurrentRegion->BeginClose(r == REGION_CLOSE ? 0.0f : 1.0f)) {
        CurrentRegion->FadeOutAmbientSounds();
        CurrentRegion->FadeOutSceneMusic();
        HideDimmer(r == REGION_CLOSE ? 0.0f : 1.0f);
        // The mode is replaced in place instead of popped and pushed, so CloseMode does not run
        // yet, and CurrentRegion and the input block last until the closing phase ends.
        ModeQueue.front() = r == REGION_CLOSE ? SM_REGION_CLOSING : SM_REGION_DONE;
      }
    } else if (r == REGION_CLOSE_NOW) {
      // There is no closing phase to fade the dimmer, so it is switched off directly.
      DimmerState = 0;
      if (DimmerModel) DimmerModel->SetAlpha(0.0f);
      RunBackAction(L"close_region_" + CurrentRegion->GetName(), 0, nullptr, -1);
      CurrentRegion->FadeOutAmbientSounds();
      CurrentRegion->FadeOutSceneMusic();
      // An item still held on the cursor goes back to the panel before the mode is left.
      if (mEpisodePanel && mEpisodePanel->HasCursorItem()) mEpisodePanel->ReturnItem(1);
      PopMode(0);
    }
    return;
  }
  if (mode == SM_REGION_CLOSING || mode == SM_REGION_DONE) {
    if (CurrentRegion == nullptr) {
      PopMode(0);
      return;
    }
    // A nonzero result means that the region is still closing. The steps below run once, in the
    // frame where it finishes.
    if (CurrentRegion->UpdateClosing(dt, cursor)) return;
    // The local pointer stays usable even if the close action changes CurrentRegion.
    CBaseRegion* region = CurrentRegion;
    RunBackAction(L"close_region_" + region->GetName(), 0, nullptr, -1);
    // Only a region that reported REGION_COMPLETED arrives here as SM_REGION_DONE and loses its
    // task; a plain close leaves the task open.
    if (mode == SM_REGION_DONE && Episode) Episode->DeleteSadanieSimple(L"region", region->GetResultName());
    region->UnLoad(3);
    CurrentRegion = nullptr;
    if (mEpisodePanel) mEpisodePanel->ClearFoundTexts();
    PopMode(0);
  }
}

// Closes an open close-up at once, without waiting for its closing phase. Returns 0 only when a
// remembered region still has something left to do, otherwise 1.
int CBaseLevel::CloseRegion(int arg) {
  CBaseRegion* remembered = nullptr;
  if (!ModeQueue.empty() && CurrentRegion) {
    CurrentRegion->CloseRegion();
    const int mode = GetMode();
    if (IsRegionMode(mode)) {
      RunBackAction(L"close_region_" + CurrentRegion->GetName(), 0, nullptr, -1);
      CurrentRegion->CloseRegion();
      // A completed region would have lost its task at the end of the closing phase, so the
      // deletion is done here instead.
      if (mode == SM_REGION_DONE && Episode) Episode->DeleteSadanieSimple(L"region", CurrentRegion->GetResultName());
      // The pointer is kept locally because it is needed after the base close, when CurrentRegion
      // may no longer be set.
      if (mode != SM_REGION_DONE) remembered = CurrentRegion;
    }
  }
  CBaseBack::CloseRegion();
  (void)arg;
  if (remembered == nullptr) return 1;
  remembered->CloseRegion();
  // Both conditions must hold: the progress marks the region as ended and no usable object is left
  // in it.
  if (Progress().IsRegionEnded(GetName(), remembered->GetName()) && remembered->CountUsableObjects() == 0) {
    if (Episode) Episode->DeleteSadanieSimple(L"region", remembered->GetResultName());
    return 1;
  }
  return 0;
}

// The region is dropped without waiting for its closing phase. If a region mode is still active
// afterwards, UpdateRegion finds no region and pops it.
void CBaseLevel::StopAll() {
  CBaseBack::StopAll();
  if (CurrentRegion) {
    CurrentRegion->BeginClose(0.0f);
    CurrentRegion = nullptr;
  }
}

// Takes the glint off region objects whose close-up has no work left. It touches only tasks that
// are open and have no text, and it never adds a glint.
void CBaseLevel::UpdateRegionGlints() {
  auto group = SimpleGroups.find(L"region");
  if (group == SimpleGroups.end()) return;
  for (const SSimpleObject& o : group->second) {
    SSadanieSimple* task = nullptr;
    if (!Progress().FindSadanieSimple(L"region", o.Name, task) || task->State != SADANIE_OPEN || !task->Text.empty())
      continue;
    if (!RegionHasWork(o.Name, 1)) RemoveObjectGlint(o.Entry, 0);
  }
}

void CBaseLevel::StartRegionObjectGlint(const std::wstring& tag, const SSimpleObject& object) {
  if (tag == L"region")
    AddObjectGlint(object.Entry, 0);
  else
    StartSimpleObjectGlint(tag, object, true);
}

// ---- portals --------------------------------------------------------------------------

void CBaseLevel::AddPortal(int entry) {
  for (const SPortal& p : Portals)
    if (p.Entry == entry) return;
  const SBackObject* e = GetEntry(entry);
  // An entry without a triangle is not listed, so SetCursorForTag shows no portal cursor for it.
  if (e == nullptr || e->Triangle == nullptr) return;
  SPortal portal;
  portal.Entry = entry;
  Portals.push_back(portal);
}

void CBaseLevel::RemovePortal(int entry) {
  for (auto it = Portals.begin(); it != Portals.end(); ++it)
    if (it->Entry == entry) {
      Portals.erase(it);
      // The erase invalidates the iterator, so the loop must end here. One removal is enough
      // because AddPortal allows no duplicates.
      return;
    }
}

void CBaseLevel::SetPortalHovered(int entry) {
  for (SPortal& p : Portals)
    if (p.Entry == entry) p.Hovered = 1;
}

void CBaseLevel::ClearPortalHover() {
  for (SPortal& p : Portals) p.Hovered = 0;
}

// ---- the click road's level part -------------------------------------------------------------

void CBaseLevel::ResetSimpleObject(const std::wstring& tag, SSimpleObject& object) {
  if (tag != L"region") {
    CBaseBack::ResetSimpleObject(tag, object);
    return;
  }
  SBackObject* e = GetEntry(object.Entry);
  if (e && e->Triangle && e->Triangle->IsLoaded()) e->Triangle->CreateRegion();
}

int CBaseLevel::RunHoverActions(int index, const wchar_t* kind, const wchar_t* tag, const wchar_t* name) {
  // A name left from an earlier click must not be taken as the origin of a region opened by a
  // hover action.
  OpenFromObject.clear();
  const int r = CBaseBack::RunHoverActions(index, kind, tag, name);
  if (kind && tag && std::wstring(kind) == L"simple" && std::wstring(tag) == L"portal") {
    SSimpleObject* object = nullptr;
    if (name && FindSimpleObject(tag, name, &object)) SetPortalHovered(object->Entry);
  }
  return r;
}

int CBaseLevel::RunClickActions(int index, const wchar_t* kind, const wchar_t* tag, const wchar_t* name) {
  OpenFromObject.clear();
  const bool full = kind && tag && name;
  // This is set before the base call, because OpenRegion reads the name if the click's actions
  // open the close-up.
  if (full && std::wstring(tag) == L"region") OpenFromObject = name;
  const int result = CBaseBack::RunClickActions(index, kind, tag, name);
  // Tested after the actions have run, since they may be what starts the departure.
  if (full && std::wstring(tag) == L"portal" && Episode && Episode->IsLeavingLevel()) {
    if (qvxgame::CGameSoundSystem* sound = Sound()) sound->PlaySound(L"I_Perehod_na_bek", 0.0f, 1);
    // A zoom that is already running is not restarted by another click on the portal.
    if (ZoomState == 0) {
      auto area = PortalAreas.find(index);
      if (area != PortalAreas.end()) {
        // For a portal named door this runs beg_camera_portal_door. The camera moves only if that
        // action returns nonzero and the target triangle exists.
        const int go = Episode->RunAction(std::wstring(L"beg_camera_") + tag + L"_" + name, 0, nullptr, -1);
        const SBackObject* target = GetEntry(area->second);
        if (go != 0 && target && target->Triangle) StartZoom(target->Triangle->GetPosition3D(), 1.5f, 1.5f, 0.5f, 0);
      }
    }
    if (mEpisodePanel) mEpisodePanel->SetCursorKind(0, nullptr, nullptr);
  }
  return result;
}

void CBaseLevel::SetCursorForTag(const std::wstring& tag, int index) {
  if (tag == L"region") {
    if (HasRoadPanel()) RoadSetCursorKind(4, nullptr, nullptr);
    return;
  }
  if (tag == L"portal") {
    // A portal entry missing from Portals gets no portal cursor, even though its object may still
    // be under the mouse.
    for (const SPortal& p : Portals)
      if (p.Entry == index) {
        const SBackObject* e = GetEntry(index);
        if (e && HasRoadPanel()) RoadSetCursorKind(6, e->Object, e->Triangle);
      }
    return;
  }
  CBaseBack::SetCursorForTag(tag, index);
}

// ---- opening and hiding, carried to the close-ups -----------------------------------------------

void CBaseLevel::ShowObject(const std::wstring& tag, const std::wstring& name, const std::wstring& effect,
                            int alwaysPick) {
  // Portals and region objects are handled on the level alone; other tags are carried on to each
  // close-up. The refresh is requested even if the name is not found.
  if (tag == L"portal" || tag == L"region") {
    if (Episode) Episode->RequestLevelRefresh();
    SSimpleObject* object = nullptr;
    if (!FindSimpleObject(tag, name, &object)) return;
    const int entry = object->Entry;
    OpenEntry(entry, tag == L"region" ? 1 : 0, alwaysPick, true);
    if (tag == L"portal")
      AddPortal(entry);
    else
      AddObjectGlint(entry, 0);
    return;
  }
  CBaseBack::ShowObject(tag, name, effect, alwaysPick);
  for (auto& [n, region] : ChildRegions) region->ShowObject(tag, name, effect, alwaysPick);
}

void CBaseLevel::HideObject(const std::wstring& tag, const std::wstring& name) {
  if (tag == L"portal") {
    SSimpleObject* object = nullptr;
    // The portal leaves the list before its object is hidden, so it no longer offers the portal
    // cursor.
    if (FindSimpleObject(tag, name, &object)) RemovePortal(object->Entry);
    CBaseBack::HideObject(tag, name);
    return;
  }
  CBaseBack::HideObject(tag, name);
  for (auto& [n, region] : ChildRegions) region->HideObject(tag, name);
}

void CBaseLevel::ActivateGroup(const std::wstring& tag, const std::wstring& name, const std::wstring& effect,
                               int alwaysPick) {
  CBaseBack::ActivateGroup(tag, name, effect, alwaysPick);
  for (auto& [n, region] : ChildRegions) region->ActivateGroup(tag, name, effect, alwaysPick);
}

void CBaseLevel::HideComplexObject(const std::wstring& tag, const std::wstring& name) {
  CBaseBack::HideComplexObject(tag, name);
  for (auto& [n, region] : ChildRegions) region->HideComplexObject(tag, name);
}

void CBaseLevel::SetSimpleObjectVisible(const std::wstring& tag, const std::wstring& name, int on,
                                        const std::wstring& effect, int reload) {
  CBaseBack::SetSimpleObjectVisible(tag, name, on, L"", reload);
  for (auto& [n, region] : ChildRegions) region->SetSimpleObjectVisible(tag, name, on, effect, reload);
}

void CBaseLevel::SetComplexObjectVisible(const std::wstring& tag, const std::wstring& name, int on,
                                         const std::wstring& effect, int reload) {
  CBaseBack::SetComplexObjectVisible(tag, name, on, L"", reload);
  for (auto& [n, region] : ChildRegions) region->SetComplexObjectVisible(tag, name, on, effect, reload);
}

bool CBaseLevel::CollectComplexPieces(const std::wstring& tag, SSadanieComplex& entry) {
  bool any = CBaseBack::CollectComplexPieces(tag, entry);
  // The call stands to the left of the or, so each region is asked even after a hit. Swapped
  // round, the first true would skip the remaining regions and lose their pieces.
  for (auto& [n, region] : ChildRegions) any = region->CollectComplexPieces(tag, entry) || any;
  return any;
}

bool CBaseLevel::IsComplexObjectOpen(const std::wstring& tag, const std::wstring& name) {
  if (CBaseBack::IsComplexObjectOpen(tag, name)) return true;
  for (auto& [n, region] : ChildRegions)
    if (region->IsComplexObjectOpen(tag, name)) return true;
  return false;
}

void CBaseLevel::SetObjectUpdateEverywhere(const std::wstring& name, int value) {
  CBaseBack::SetObjectUpdateEverywhere(name, value);
  for (auto& [n, region] : ChildRegions) region->SetObjectUpdateEverywhere(name, value);
}

bool CBaseLevel::IsObjectUpdateAnywhere(const std::wstring& name) {
  if (CBaseBack::IsObjectUpdateAnywhere(name)) return true;
  for (auto& [n, region] : ChildRegions)
    if (region->IsObjectUpdateAnywhere(name)) return true;
  return false;
}

// Only the close-ups are asked, and the first one that accepts the item ends the search.
bool CBaseLevel::PositionHeldItem(const std::wstring& item, const qvxmath::Vec3& point) {
  for (auto& [n, region] : ChildRegions)
    if (region && region->PositionHeldItem(item, point)) return true;
  return false;
}

void CBaseLevel::OnPanelItemCleared(const std::wstring& item) {
  for (auto& [n, region] : ChildRegions)
    if (region) region->OnPanelItemCleared(item);
}

// Returns 1 if the triangle is visible on the level, 2 if it is visible in one of its close-ups
// and 0 otherwise. The level is asked first, so 1 wins when both show it.
int CBaseLevel::IsTriangleVisibleAnywhere(const std::wstring& name) {
  if (IsTriangleVisible(name)) return 1;
  for (auto& [n, region] : ChildRegions)
    if (region->IsTriangleVisible(name)) return 2;
  return 0;
}

// Stops at the first failure, so the regions after it are not refreshed.
bool CBaseLevel::RefreshObjects() {
  if (!CBaseBack::RefreshObjects()) return false;
  for (auto& [n, region] : ChildRegions)
    if (!region->RefreshObjects()) return false;
  return true;
}

// The result is the level's own; what the regions return is not looked at.
bool CBaseLevel::ReInit() {
  for (auto& [n, region] : ChildRegions) region->ReInit();
  return CBaseBack::ReInit();
}

void CBaseLevel::ReLoadTexts() {
  for (auto& [n, region] : ChildRegions) region->ReLoadTexts();
  CBaseBack::ReLoadTexts();
}

void CBaseLevel::OnStepForward(const std::wstring& step) {
  for (auto& [n, region] : ChildRegions) region->OnStepForward(step);
  CBaseBack::OnStepForward(step);
}

void CBaseLevel::OnStepBack(const std::wstring& step) {
  for (auto& [n, region] : ChildRegions) region->OnStepBack(step);
  CBaseBack::OnStepBack(step);
}

// ---- actions -----------------------------------------------------------------------------

int CBaseLevel::RunAction(const std::wstring& name, int mode, const SActionStep* filter, int mask) {
  // The region list goes along so that one call can cover the level and its close-ups.
  return RunActionWithRegions(name, mode, filter, mask, RegionList());
}

int CBaseLevel::RunActionInRegion(const std::wstring& region, const std::wstring& name, int mode,
                                  const SActionStep* filter, int mask) {
  // An empty region name means the level itself, and a name that is not among its regions gives 0.
  if (region.empty()) return RunAction(name, mode, filter, mask);
  auto it = ChildRegions.find(region);
  return it == ChildRegions.end() ? 0 : it->second->RunAction(name, mode, filter, mask);
}

int CBaseLevel::RunBackActionInRegion(const std::wstring& region, const std::wstring& name, int mode,
                                      const SActionStep* filter, int mask) {
  if (region.empty()) return RunBackAction(name, mode, filter, mask);
  auto it = ChildRegions.find(region);
  return it == ChildRegions.end() ? 0 : it->second->RunBackAction(name, mode, filter, mask);
}

bool CBaseLevel::ExecuteAction(SActionStep* step, int mode, bool randomize) {
  return ExecuteLevelAction(step, mode, randomize);
}

bool CBaseLevel::FindAction(const std::wstring& name, SActionGroup*& out) {
  // The result is cleared first, so a failed search leaves null. Only the level's own group is
  // searched, whereas HasAction also asks the regions.
  out = nullptr;
  return Progress().Actions.FindBackGroup(GetName(), name, out);
}

bool CBaseLevel::HasAction(const std::wstring& name) {
  for (auto& [n, region] : ChildRegions)
    if (region->HasAction(name)) return true;
  return CBaseBack::HasAction(name);
}

bool CBaseLevel::IsInteractive() const {
  if (CurrentRegion && IsRegionMode(GetMode())) return CurrentRegion->IsInteractive();
  return CBaseBack::IsInteractive();
}

// With no mode queued, Busy decides. An open close-up answers for itself, and any other mode,
// including the two closing ones, counts as not idle.
bool CBaseLevel::IsIdle() const {
  if (ModeQueue.empty()) return Busy == 0;
  if (GetMode() == SM_REGION && CurrentRegion) return CurrentRegion->IsIdle();
  return false;
}

// ---- developer words ---------------------------------------------------------------------

int CBaseLevel::DebugCommand(const std::vector<std::wstring>& words) {
  if (words.empty()) return 0;
  std::wstring w = words.front();
  // Only the letters A to Z are lowered, and only for the comparison; the words passed on keep
  // their spelling.
  for (wchar_t& c : w)
    if (c >= L'A' && c <= L'Z') c = static_cast<wchar_t>(c - L'A' + L'a');
  if (w == L"win") return ApplyCheat(words.front());
  // This word does not end the command: after the items are added, it still goes to the open
  // region or the base class.
  if (w == L"add") {
    for (auto& [n, region] : ChildRegions) region->DebugAddItems();
    DebugAddItems();
  }
  if (GetMode() == SM_REGION && CurrentRegion) return CurrentRegion->DebugCommand(words);
  return CBaseBack::DebugCommand(words);
}
