/*
 * Runs a close-up window that opens over a parent scene, plays like a scene of its own and shrinks
 * away again. StartBack prepares it small and transparent, Update plays the opening and then the
 * normal frame, and BeginClose with UpdateClosing plays the way out. OpenState links them: 2 waits
 * for the cursor position, 1 opens, 0 is open and -1 closes. SceneMatrix and FrameAlpha carry the
 * animation to both the frame form and the scene objects, so the two must be updated together.
 * Update's return value tells the caller whether to stay, close or treat the region as completed.
 */
#include "Regions/BaseRegion.h"

#include <cmath>

#include "Globals.h"
#include "Interface/HintMenu.h"
#include "Logic/EpisodInfo.h"
#include "Logic/EpisodeServices.h"
#include "Logic/Logic.h"
#include "Logic/UserInfo.h"
#include "MiniGame/BaseMiniGame.h"
#include "qvxcore/Log.h"
#include "qvxgame/Camera.h"
#include "qvxgame/GUIBaseObject.h"
#include "qvxgame/GUIForm.h"
#include "qvxgame/GameCore.h"
#include "qvxgame/GameSoundSystem.h"
#include "qvxgame/MouseCursor.h"
#include "qvxgame/ParticleSystem.h"

namespace {

// The opening and closing curves are sines that stop here, where the sine is 1, so the motion
// slows to rest without a jump.
constexpr float kHalfPi = 1.5707964f;
// The z at which an open close-up rests; opening ends here and closing starts from here.
constexpr float kRestZ = 50.0f;

// Without a sound system the call is silently dropped.
void PlayInterfaceSound(const wchar_t* name) {
  qvxgame::CGameSoundSystem* sound = SoundOf(mGameCore);
  if (sound) sound->PlaySound(name, 0.0f, 1);
}

// Progress lives in the current user's record, so it is fetched anew on each use and not stored in
// the region.
SEpisodInfo& Progress() { return mCurrentUser.Progress; }

}  // namespace

CBaseRegion::CBaseRegion() = default;

CBaseRegion::~CBaseRegion() { CBaseRegion::Release(0); }

// The form is borrowed from a global and the button is its child, so the pointers are cleared and
// not deleted.
void CBaseRegion::Release(int flags) {
  FrameForm = nullptr;
  CloseButton = nullptr;
  CBaseBack::Release(flags);
}

// ---- binding and opening ----------------------------------------------------------

int CBaseRegion::InitBack(CBaseEpisod* episode, CBaseBack* parent) {
  if (!CBaseBack::InitBack(episode, parent)) return 0;
  FrameForm = mRegionFrameForm;
  if (parent == nullptr) {
    KEST_LOG_ERROR(L"Null parent back for region");
    return 0;
  }
  // Without the frame form there is no close button to look up, so binding fails.
  if (FrameForm == nullptr) return 0;
  CloseButton = FrameForm->GetChild(L"B_Close");
  ResultName.clear();
  OpenOption = 1;
  ShowFrame = 1;
  RenderOnTop = 0;
  HasOpenPoint = 0;
  return 1;
}

// Binds again without touching the open point, result name or display options that InitBack sets.
int CBaseRegion::ResetBack(CBaseEpisod* episode, CBaseBack* parent) {
  if (!CBaseBack::ResetBack(episode, parent)) return 0;
  FrameForm = mRegionFrameForm;
  if (parent == nullptr) {
    KEST_LOG_ERROR(L"Null parent back for region");
    return 0;
  }
  return 1;
}

// Call it before StartBack, which uses the point for one opening and then forgets it.
void CBaseRegion::SetOpenPoint(float x, float y, float z) {
  OpenPoint = qvxmath::Vec3(x, y, z);
  HasOpenPoint = 1;
}

void CBaseRegion::PlaceFrame() {
  if (FrameForm) FrameForm->SetWorldMatrix3D(SceneMatrix);
}

// Sets up the opening. Without an open point OpenState stays 2 and the first Update takes the
// cursor position as the origin.
int CBaseRegion::StartBack(int flags) {
  SceneParticleSystem = nullptr;
  GlintSystem = nullptr;
  if (mEpisodePanel) {
    // The particle systems belong to the panel and are reused, so whatever they still hold is
    // cleared first.
    SceneParticleSystem = mEpisodePanel->GetRegionParticleSystem();
    if (SceneParticleSystem) SceneParticleSystem->Clear();
    GlintSystem = mEpisodePanel->GetRegionGlintSystem();
    if (GlintSystem) {
      GlintSystem->Clear();
      qvxmath::Mat4 identity;  // a default matrix is all zeros
      GlintSystem->SetWorldMatrix3D(qvxmath::Mat4Identity(identity));
    }
  }
  FrameAlpha = 0.0f;
  OpenState = 2;
  OpenPhase = 0.0f;
  OpenScaleFrom = 0.5f;
  OpenScaleTo = 1.0f;
  TutorialDialog = mRegionHintMenu;
  if (TutorialDialog) TutorialDialog->Close(1, 0.0f);
  const int r = CBaseBack::StartBack(flags);
  // Elements 0 and 10 are the x and z scale, and 12 and 14 the x and z position.
  SceneMatrix.m[0] = OpenScaleFrom;
  SceneMatrix.m[10] = OpenScaleFrom;
  Result = 0;
  SceneMatrix.m[14] = kRestZ;
  if (HasOpenPoint) {
    OpenState = 1;
    SceneMatrix.m[12] = OpenPoint.x;
    SceneMatrix.m[14] = OpenPoint.z;
  }
  // The starting size, place and zero alpha are pushed out now, so nothing appears at full size
  // before the first Update.
  PlaceFrame();
  SetAlphaAll(FrameAlpha);
  ApplySceneMatrix();
  if (CloseButton) CloseButton->ClearState();
  // For a region already marked as ended, the count is taken again and stored, as its objects may
  // have changed since.
  if ((flags & 1) && Parent && Progress().IsRegionEnded(Parent->GetName(), GetName()))
    Progress().SetRegionEnd(Parent->GetName(), GetName(), CountUsableObjects());
  RenderExtra();
  // Needs flags to be exactly 1, while the test above looks at one bit: flags 3 recounts but plays
  // no sound.
  if (flags == 1) PlayInterfaceSound(L"I_Otkrytie_okna");
  HasOpenPoint = 0;
  return r;
}

// Counts the entries with State 1 that the player can still use: the simple objects tagged mouse,
// push or find, and the active pieces of the complex push objects. Update lets the region complete
// only when this is 0.
int CBaseRegion::CountUsableObjects() {
  int n = 0;
  for (const auto& [tag, group] : SimpleGroups) {
    if (tag != L"mouse" && tag != L"push" && tag != L"find") continue;
    for (const SSimpleObject& o : group) {
      const SBackObject* e = GetEntry(o.Entry);
      if (e && e->State == 1) ++n;
    }
  }
  auto push = ComplexGroups.find(L"push");
  if (push != ComplexGroups.end())
    for (const SComplexObject& o : push->second)
      for (const SKusok& k : o.ActivePieces) {
        const SBackObject* e = GetEntry(k.Entry);
        if (e && e->State == 1) ++n;
      }
  return n;
}

// ---- the frame ----------------------------------------------------------------------

long CBaseRegion::Update(float dt, qvxgame::CMouseCursor* cursor) {
  // Done in Update because StartBack gets no cursor. The state becomes 1 here, so the opening
  // starts in this same call.
  if (OpenState == 2) {
    qvxmath::Vec3 p2, world;
    if (cursor) cursor->GetPosition2D(p2, 1);
    if (mCamera)
      mCamera->OrthoScreenToWorld(world, p2, 1);
    else
      world = qvxmath::Vec3(p2.x, 0.0f, p2.y);
    OpenPoint = world;
    SceneMatrix.m[12] = world.x;
    SceneMatrix.m[14] = world.z;
    PlaceFrame();
    OpenState = 1;
  }
  if (OpenState == 1) {
    // Reaches the limit after about 0.52 units of dt. At phase 0.524 the sine is 0.5: the scale is
    // 1.0 * 0.5 + 0.5 * 0.5 = 0.75, and an open point at x = 200 gives x = 100.
    OpenPhase += 3.0f * dt;
    float e;
    if (OpenPhase > kHalfPi) {
      OpenState = 0;
      OpenPhase = kHalfPi;
      e = 1.0f;
    } else {
      e = std::sin(OpenPhase);
    }
    FrameAlpha = e;
    if (FrameForm) FrameForm->SetAlpha(e);
    SceneMatrix.m[0] = SceneMatrix.m[10] = OpenScaleTo * e + OpenScaleFrom * (1.0f - e);
    SceneMatrix.m[12] = OpenPoint.x * (1.0f - e);
    SceneMatrix.m[14] = OpenPoint.z * (1.0f - e) + kRestZ * e;
    PlaceFrame();
    SetAlphaAll(FrameAlpha);
    ApplySceneMatrix();
    // Objects, sounds and music already run during the opening, but the cursor is not handled
    // until it is over.
    UpdateObjects(dt);
    UpdateAmbientSounds(dt);
    UpdateSceneMusic(dt);
    UpdateSoundEffects();
    return REGION_STAY;
  }
  // While closing, the work is done by UpdateClosing.
  if (OpenState != 0) return REGION_STAY;

  // An exclusive mini-game takes the whole frame. It is tested before Result, so a pending result
  // waits until the game gives up control.
  if (GetMode() == SM_MINIGAME && HostedMiniGame && HostedMiniGame->IsExclusive()) {
    UpdateMiniGame(dt, cursor);
    UpdateCheats();
    return REGION_STAY;
  }
  if (Result != 0) return Result;
  // Completion waits until queued modes, delayed steps, fades and the dimmer are done, so the
  // effects of the last action are seen to the end.
  if (ModeQueue.empty() && DelayedSteps.empty() && ObjectFades.empty() && DimmerState == 0 && Parent &&
      Progress().IsRegionEnded(Parent->GetName(), GetName()) && CountUsableObjects() == 0)
    return REGION_COMPLETED;

  int ev = 0;
  // Over the panel the button is not polled and ev stays 0, so a click meant for the panel cannot
  // close the region.
  if (CloseButton && ShowFrame && mEpisodePanel && !mEpisodePanel->IsMouseOverPanel(cursor, 1)) {
    CloseButton->Update(dt, cursor);
    ev = CloseButton->GetEvent();
  }
  // A close click counts only when no mode or delayed step is waiting; otherwise it is dropped for
  // this frame.
  if ((ev & 0x10) && ModeQueue.empty() && DelayedSteps.empty()) return REGION_CLOSE;
  // The tutorial message that points at the close button closes with the close-up.
  if ((ev & 0x10) && mRegionHintMenu && GetMode() == SM_TUTORIAL &&
      mRegionHintMenu->GetSelectedName() == L"HintKrestik") {
    CloseTutorial(L"HintKrestik");
    mRegionHintMenu->Close(1, 0.0f);
    return REGION_CLOSE;
  }

  if (GlintSystem) GlintSystem->Update(dt, nullptr);
  UpdateDelayedActions(dt);
  UpdateCursorObjects(dt, cursor, (ev & 0x01) != 0);
  UpdateObjectGlints(dt);
  UpdateObjectFades(dt, 1.0f);
  UpdatePathObjects(dt);
  UpdateZoom(dt, 0);
  OnUpdate(dt, cursor);
  UpdateMiniGame(dt, cursor);
  UpdateItemMenu(dt, cursor);
  UpdateWaitAction(dt);
  UpdateDimmer(dt);
  UpdateFadeScreen(dt);
  UpdateZoomHold(dt);
  UpdateObjectPulses(dt);
  UpdateAmbientSounds(dt);
  UpdateSceneMusic(dt);
  UpdateSoundEffects();
  UpdateCheats();
  UpdateTutorial(dt, cursor);
  return REGION_STAY;
}

void CBaseRegion::OnUpdate(float dt, qvxgame::CMouseCursor* /*cursor*/) {
  if (GlintSystem) GlintSystem->Update(dt, nullptr);
}

// Starts the closing and returns false unless the region is fully open, so a second call cannot
// restart it.
bool CBaseRegion::BeginClose(float wait) {
  if (OpenState != 0) return false;
  FrameAlpha = 1.0f;
  OpenState = -1;
  // A negative phase is the delay: wait 0.5 gives -1.5, and at 3 * dt per step it takes 0.5 to
  // reach 0, where the shrinking begins.
  OpenPhase = -3.0f * wait;
  OpenScaleFrom = 1.0f;
  OpenScaleTo = 0.3f;
  PlayInterfaceSound(L"I_Zakrytie_okna");
  // An item held on the cursor goes back before the close_region action runs.
  if (mEpisodePanel && mEpisodePanel->HasCursorItem()) mEpisodePanel->ReturnItem(1);
  RunBackAction(L"close_region", 0, nullptr, -1);
  if (mEpisodePanel) mEpisodePanel->StopHint();
  return true;
}

// Call it each frame after BeginClose. It returns true while the closing runs and false from the
// step that finishes it. OpenState is 0 then, just as for an open region, so the caller must act
// on the false.
bool CBaseRegion::UpdateClosing(float dt, qvxgame::CMouseCursor* cursor) {
  if (OpenState == -1) {
    OpenPhase += 3.0f * dt;
    float a = 1.0f;
    if (OpenPhase >= 0.0f) {
      float e;
      if (OpenPhase > kHalfPi) {
        OpenState = 0;
        OpenPhase = kHalfPi;
        e = 1.0f;
      } else {
        e = std::sin(OpenPhase);
      }
      FrameAlpha = 1.0f - e;
      if (FrameForm) FrameForm->SetAlpha(1.0f - e);
      // The opening run backward, toward the same open point but down to 0.3: at half way the
      // scale is 0.3 * 0.5 + 1.0 * 0.5 = 0.65.
      SceneMatrix.m[0] = SceneMatrix.m[10] = OpenScaleTo * e + OpenScaleFrom * (1.0f - e);
      SceneMatrix.m[12] = OpenPoint.x * e;
      SceneMatrix.m[14] = kRestZ * (1.0f - e) + OpenPoint.z * e;
      PlaceFrame();
      SetAlphaAll(FrameAlpha);
      a = FrameAlpha;
    }
    UpdateObjectFades(dt, a);
    ApplySceneMatrix();
    UpdateObjects(dt);
    UpdateObjectGlints(dt);
    OnUpdate(dt, cursor);
    UpdateObjectPulses(dt);
    if (TutorialDialog) TutorialDialog->Update(dt, cursor);
  }
  return OpenState != 0;
}

bool CBaseRegion::IsMiniGameRunning() const {
  return GetMode() == SM_MINIGAME && HostedMiniGame && HostedMiniGame->IsExclusive();
}

// Input is refused during the opening and closing, whatever the base class says.
bool CBaseRegion::IsInteractive() const { return OpenState == 0 && CBaseBack::IsInteractive(); }

void CBaseRegion::UpdateAmbience(float dt) {
  UpdateAmbientSounds(dt);
  UpdateSceneMusic(dt);
}

// ---- drawing --------------------------------------------------------------------------

long CBaseRegion::Render() {
  // An exclusive mini-game replaces the scene, so nothing else is drawn.
  if (GetMode() == SM_MINIGAME && HostedMiniGame && HostedMiniGame->IsExclusive()) {
    RenderMiniGame();
    return 0;
  }
  // With RenderOnTop set, the scene is left to RenderTop, so it is not drawn twice.
  if (RenderOnTop) return 0;
  RenderObjects(false);
  // Glints are not drawn at difficulty 2.
  if (GlintSystem && mCurrentUser.Difficulty != 2) GlintSystem->Render();
  if (FrameForm && ShowFrame) FrameForm->Render();
  // The result is stored back, so once the hint reports that it is over it is no longer asked for
  // here.
  if (HintShown && mEpisodePanel) HintShown = mEpisodePanel->RenderHint(qvxmath::Mat4(SceneMatrix));
  RenderDimmer();
  RenderZoomOverlay();
  return 0;
}

// Draws what lies above the scene: the second pass of objects, then menu, tutorial, mini-game and
// fade, later ones covering earlier ones.
int CBaseRegion::RenderTop() {
  if (RenderOnTop) {
    RenderObjects(false);
    if (GlintSystem && mCurrentUser.Difficulty != 2) GlintSystem->Render();
    if (FrameForm && ShowFrame) FrameForm->Render();
    if (mEpisodePanel) HintShown = mEpisodePanel->RenderHint(qvxmath::Mat4(SceneMatrix));
    RenderDimmer();
    RenderZoomOverlay();
  }
  RenderObjects(true);
  RenderItemMenu();
  RenderTutorial();
  RenderMiniGame();
  RenderFadeScreen();
  return 0;
}

// Entries and objects stay in the table; only UnLoad is called on them.
void CBaseRegion::UnLoadObjectResources() {
  for (SBackObject& e : ObjectTable)
    if (e.Object) e.Object->UnLoad(2);
}

// Looks among the objects first and then the triangles. An unknown name shows no hint, and the
// result is 0 either way.
int CBaseRegion::ShowHintAtObjectByName(const std::wstring& name) {
  int index = GetObjectIndex(name);
  if (index < 0) index = GetTriangleIndex(name);
  if (index >= 0) ShowHintAtObject(index, nullptr, 0);
  return 0;
}

// ---- actions and developer words --------------------------------------------------------

int CBaseRegion::RunAction(const std::wstring& name, int mode, const SActionStep* filter, int mask) {
  return RunBackAction(name, mode, filter, mask);
}

bool CBaseRegion::ExecuteAction(SActionStep* step, int mode, bool randomize) {
  return ExecuteRegionAction(step, mode, randomize, Result);
}

// Groups are found by parent, region and action name, so a region without a parent has none. The
// output is cleared first and is null in that case.
bool CBaseRegion::FindAction(const std::wstring& name, SActionGroup*& out) {
  out = nullptr;
  if (Parent == nullptr) return false;
  return Progress().Actions.FindRegionGroup(Parent->GetName(), GetName(), name, out);
}

// Commands match without regard to case for A to Z only. The folding is done on a copy, so
// ApplyCheat gets the word as typed; words not known here go to the base class.
int CBaseRegion::DebugCommand(const std::vector<std::wstring>& words) {
  if (words.empty()) return 0;
  std::wstring w = words.front();
  for (wchar_t& c : w)
    if (c >= L'A' && c <= L'Z') c = static_cast<wchar_t>(c - L'A' + L'a');
  if (w == L"win") return ApplyCheat(words.front());
  if (w == L"form") return ReloadForm() ? 1 : 0;
  return CBaseBack::DebugCommand(words);
}
