// The scene's action executor: one step of a script, queued when it has a
// delay, else carried out by the cell of its verb and type: against the
// scene, its level or close-ups, the chapter, the panel or the profile. A
// pair without a cell does nothing.
//
// A new step kind is one row in kCells and one handler in SStepCells.
#include <algorithm>

#include "Globals.h"
#include "Helpers.h"
#include "Levels/BaseBack.h"
#include "Logic/ActionStep.h"
#include "Logic/BaseEpisod.h"
#include "Logic/EpisodeServices.h"
#include "Logic/Logic.h"
#include "Logic/UserInfo.h"
#include "MiniGame/BaseMiniGame.h"
#include "Objects/AnimObject3D.h"
#include "Objects/MaxAnim.h"
#include "Objects/ROAnimModelLoop.h"
#include "Objects/ROModelAnimatoinList.h"
#include "Objects/ROMoveSpline.h"
#include "Objects/ROMoveTexture.h"
#include "Objects/SimpleFrameAnim.h"
#include "ParticleEngine/ParticleEffect.h"
#include "qvxcore/Log.h"
#include "qvxgame/DialogManager.h"
#include "qvxgame/GameCore.h"
#include "qvxgame/GameSoundSystem.h"
#include "qvxgame/ParticleSystem.h"
#include "qvxgame/StaticObject3D.h"
#include "qvxgame/VideoObject3D.h"

namespace {

// The volume of the three sound steps.
float StepVolume(const SActionStep& step) { return step.par_i1 > 0 ? static_cast<float>(step.par_i1) / 100.0f : 1.0f; }

// An empty name becomes null, which stands for no effect. The pointer is borrowed from the string
// passed in, so it must not be kept after that step is gone.
const wchar_t* EffectName(const std::wstring& s) { return s.empty() ? nullptr : s.c_str(); }

// A flush catches up with queued steps at once; the ambient, sound and scene music handlers test
// this so that it stays silent, for their Stop steps as well as Run.
bool IsSoundMuted(int mode) { return mode == ARM_FLUSH || mode == ARM_FLUSH_REPEAT; }

// The play call a Run step of the type "Animation" makes, by its par_i1.
void RunAnimation(CAnimObject3D& anim, int how) {
  // Values outside 0 to 4 start nothing, although RunAnimation3D has already made the object
  // visible by then.
  switch (how) {
    case 0:
      anim.Play();
      break;
    case 1:
      anim.PlayOnce();
      break;
    case 2:
      anim.PlayLoop();
      break;
    case 3:
      anim.PlayBlend();
      break;
    case 4:
      anim.PlayBlendLoop();
      break;
    default:
      break;
  }
}

bool Contains(const std::vector<std::wstring>& list, const std::wstring& name) {
  return std::find(list.begin(), list.end(), name) != list.end();
}

}  // namespace

// One handler for each verb and type pair. A step that names another level
// (or, for objects, another close-up of it) goes through the chapter; the
// others act on this scene.
struct CBaseBack::SStepCells {
  using Handler = void (*)(CBaseBack& b, SActionStep& s, int mode);

  // ---- visibility and object flags ----

  static void VisibleTri(CBaseBack& b, SActionStep& s, int) {
    // The first filled address wins: par2 names a level and goes through the chapter, par3 alone
    // names a close-up, and with both empty the triangle is this scene's. With par2 set but no
    // chapter the step does nothing.
    if (!s.par2.empty()) {
      if (b.Episode) b.Episode->SetTriVisible(s.par2, s.par3, s.par1, s.par_i1);
    } else if (!s.par3.empty()) {
      b.SetTriangleVisibleInRegion(s.par3, s.par1, s.par_i1);
    } else {
      b.SetTriangleVisibleSaved(s.par1, s.par_i1);
    }
  }
  static void VisibleObj(CBaseBack& b, SActionStep& s, int) {
    // The address sits one place later than for triangles, in par3 and par4, because par2 carries
    // the effect name.
    if (!s.par3.empty()) {
      if (b.Episode) b.Episode->SetObjectVisible(s.par3, s.par4, s.par1, s.par_i1, s.par2, s.par_i2);
    } else if (!s.par4.empty()) {
      b.SetObjectVisibleInRegion(s.par4, s.par1, s.par_i1, EffectName(s.par2), s.par_i2 != 0);
    } else {
      b.SetObjectVisibleSaved(s.par1, s.par_i1, EffectName(s.par2), s.par_i2 != 0);
    }
  }
  static void VisibleGamePanel(CBaseBack&, SActionStep& s, int) {
    if (mEpisodePanel) mEpisodePanel->SetMode(s.par1, s.par2);
  }
  static void VisibleTopText(CBaseBack& b, SActionStep& s, int) {
    // An empty par1 silences the dialog and drops its queued events, whatever par2 holds; par2
    // counts only together with par1, as the section to take the tip from.
    if (s.par1.empty()) {
      if (mDialogManager) {
        mDialogManager->Stop();
        mDialogManager->ClearListEvent();
      }
    } else if (s.par2.empty()) {
      b.ShowTip(s.par1);
    } else {
      b.ShowTipFromSection(s.par1, s.par2);
    }
  }
  static void VisibleMaskTri(CBaseBack& b, SActionStep& s, int) {
    // The address is read as in VisibleTri; only the target calls differ, taking two more numbers
    // from the step.
    if (!s.par2.empty()) {
      if (b.Episode) b.Episode->SetTriVisibleMask(s.par2, s.par3, s.par1, s.par_i1, s.par_i2, s.par_i3);
    } else if (!s.par3.empty()) {
      b.SetSeriesTriangleVisibleInRegion(s.par3, s.par1, s.par_i1, s.par_i2, s.par_i3);
    } else {
      b.SetSeriesTriangleVisible(s.par1, s.par_i1, s.par_i2, s.par_i3);
    }
  }
  static void VisibleMaskObj(CBaseBack& b, SActionStep& s, int) {
    // The address is read as in VisibleObj. The chapter gets par_i2 as it is, while the scene and
    // close-up calls get it as true for any nonzero value.
    if (!s.par3.empty()) {
      if (b.Episode)
        b.Episode->SetObjectVisibleMask(s.par3, s.par4, s.par1, s.par_i1, s.par2, s.par_i2, s.par_i3, s.par_i4);
    } else if (!s.par4.empty()) {
      b.SetSeriesVisibleInRegion(s.par4, s.par1, s.par_i1, EffectName(s.par2), s.par_i2 != 0, s.par_i3, s.par_i4);
    } else {
      b.SetSeriesVisible(s.par1, s.par_i1, EffectName(s.par2), s.par_i2 != 0, s.par_i3, s.par_i4);
    }
  }

  // Update, Render2D and TopRender of an object: the same three addresses.
  using ChapterFlag = void (CBaseEpisod::*)(const std::wstring&, const std::wstring&, const std::wstring&, int);
  using RegionFlag = void (CBaseBack::*)(const std::wstring&, const std::wstring&, int);
  using SavedFlag = void (CBaseBack::*)(const std::wstring&, int);
  // The three setters are template arguments, so each table row gets a plain function with the
  // Handler signature while the address rule is written once.
  template <ChapterFlag chapter, RegionFlag region, SavedFlag saved>
  static void ObjectFlag(CBaseBack& b, SActionStep& s, int) {
    // There is no effect name here, so the level is back in par2 and the close-up in par3, as for
    // triangles.
    if (!s.par2.empty()) {
      if (b.Episode) (b.Episode->*chapter)(s.par2, s.par3, s.par1, s.par_i1);
    } else if (!s.par3.empty()) {
      (b.*region)(s.par3, s.par1, s.par_i1);
    } else {
      (b.*saved)(s.par1, s.par_i1);
    }
  }
  static void UpdateMusic(CBaseBack& b, SActionStep& s, int) {
    if (b.Episode) b.Episode->SetMusicVolume(s.par_f1, s.par_f2);
  }
  static void LoadTextureObj(CBaseBack& b, SActionStep& s, int) {
    if (qvxgame::CBaseObject* o = b.GetObjectByName(s.par1)) o->Load(2);
  }
  static void SinhronizeParticleEffect(CBaseBack& b, SActionStep& s, int) {
    if (auto* pe = b.GetPointObject<ParticleEngine::CParticleEffect>(s.par1))
      pe->SetSinhronizeUpdateRender(s.par_i1 != 0);
  }

  // ---- tasks, texts, items and the cursor (the chapter and the panel) ----

  static void SetTextSimple(CBaseBack& b, SActionStep& s, int) {
    if (b.Episode) b.Episode->SetSadanieSimpleText(s.par1, s.par2, s.key_tips);
  }
  static void SetTextComplex(CBaseBack& b, SActionStep& s, int) {
    if (b.Episode) b.Episode->SetSadanieComplexText(s.par1, s.par2, s.key_tips);
  }
  static void SetTextKusok(CBaseBack& b, SActionStep& s, int) {
    if (b.Episode) b.Episode->SetKusokText(s.par1, s.par2, s.par_i1, s.key_tips);
  }
  static void CursorPredmet(CBaseBack&, SActionStep& s, int) {
    // Only "Clear", in any letter case, has an effect; every other word is ignored.
    if (mEpisodePanel && EqualsNoCase(s.par1, L"Clear")) mEpisodePanel->ReturnItem(s.par_i1);
  }
  static void CursorSetType(CBaseBack&, SActionStep& s, int) {
    if (mEpisodePanel) mEpisodePanel->SetCursorByName(s.par1);
  }
  static void CursorSetPredmet(CBaseBack&, SActionStep& s, int) {
    if (mEpisodePanel == nullptr) return;
    // An empty name puts the held item back, and par_i1 matters only in that case.
    if (s.par1.empty())
      mEpisodePanel->ReturnItem(s.par_i1);
    else
      mEpisodePanel->TakeItem(s.par1);
  }
  // The template number is the only difference between the rows for AV_OPEN and
  // AV_OPEN_ALWAYS_PICK, so both verbs share one body.
  template <int alwaysPick>
  static void OpenSimple(CBaseBack& b, SActionStep& s, int) {
    if (b.Episode) b.Episode->OpenSadanieSimple(s.par1, s.par2, s.key_tips, s.par3, alwaysPick);
  }
  template <int alwaysPick>
  static void OpenComplex(CBaseBack& b, SActionStep& s, int) {
    if (b.Episode) b.Episode->AddComplexObject(s.par1, s.par2, s.key_tips, s.par3, alwaysPick);
  }
  static void DeleteSimple(CBaseBack& b, SActionStep& s, int) {
    if (b.Episode) b.Episode->DeleteSadanieSimple(s.par1, s.par2);
  }
  static void DeleteComplex(CBaseBack& b, SActionStep& s, int) {
    if (b.Episode) b.Episode->DeleteSadanieComplex(s.par1, s.par2);
  }
  static void DeletePredmet(CBaseBack&, SActionStep& s, int) {
    if (mEpisodePanel) mEpisodePanel->DeleteSimpleObject(s.par1);
  }
  static void AddDialog(CBaseBack&, SActionStep& s, int) {
    if (mEpisodePanel) mEpisodePanel->StartDialogScript(s.par1);
  }
  static void EndDialog(CBaseBack&, SActionStep&, int) {
    if (mEpisodePanel) mEpisodePanel->EndDialogScript();
  }
  static void AddPredmet(CBaseBack& b, SActionStep& s, int) {
    CBaseEpisod* ep = b.Episode;
    IEpisodePanel* panel = mEpisodePanel;
    // The chapter is required for every destination, even those that touch only the panel or the
    // profile.
    if (ep == nullptr) return;
    // par2 picks the destination by exact, case-sensitive match. Anything else, such as
    // "After_hog" or an empty string, reaches the chapter's AddPredmet unchanged.
    const std::wstring& where = s.par2;
    if (where == L"predmet_menu") {
      ep->RememberPredmet(s.par1);
      b.OpenItemMenu(s.par1);
    } else if (where == L"after_hog") {
      // Nothing is shown now. There is one slot, so a second such step replaces an item that is
      // still waiting.
      mCurrentUser.PendingPredmetMenu = s.par1;
    } else if (where == L"hog_panel") {
      if (panel) panel->AddHogPushPredmet(s.par1);
    } else if (where == L"hog2_panel") {
      // The item flies in from the named scene object; a missing one adds
      // nothing.
      if (s.par3.empty()) {
        // The false goes with having no start object: the vector is only a filler, whereas the
        // call below passes a real position and true.
        if (panel) panel->AddHog2PushPredmet(s.par1, qvxmath::Vec3(), false);
      } else if (qvxgame::CBaseGeometryObject* from = b.GetObjectByName(s.par3)) {
        if (panel) panel->AddHog2PushPredmet(s.par1, from->GetPosition3D(), true);
      }
    } else {
      ep->AddPredmet(s.par1, where);
    }
  }

  // ---- the profile: journal pages, the map, the library ----

  static void OpenPage(CBaseBack&, SActionStep& s, int) {
    SUserInfo& user = mCurrentUser;
    if (s.par1 == L"clear") {
      user.JournalPages.clear();
    } else if (!Contains(user.JournalPages, s.par1)) {
      user.JournalPages.push_back(s.par1);
      // The current page becomes the new last one, counted from 1: with three pages present, the
      // added one sets 4. A page already in the journal changes nothing and does not touch the
      // glow.
      user.JournalPage = static_cast<int32_t>(user.JournalPages.size());
      // The flag is inverted: a step that leaves par_i1 at 0 turns the glow on.
      if (mEpisodePanel) mEpisodePanel->ShowJournalGlow(s.par_i1 == 0 ? 1 : 0);
    }
  }
  static void OpenMapLevel(CBaseBack&, SActionStep& s, int) {
    if (!Contains(mCurrentUser.MapLevels, s.par1)) mCurrentUser.MapLevels.push_back(s.par1);
  }
  static void DeleteMapLevel(CBaseBack&, SActionStep& s, int) {
    std::vector<std::wstring>& levels = mCurrentUser.MapLevels;
    // Erasing one match is enough, since OpenMapLevel adds a level only when it is not in the
    // list.
    auto it = std::find(levels.begin(), levels.end(), s.par1);
    if (it != levels.end()) levels.erase(it);
  }
  // Only the profile's SkipTimer is changed; HostedMiniGame and the mode queue stay as they are.
  static void StopMiniGame(CBaseBack&, SActionStep&, int) { mCurrentUser.SkipTimer = 0.0f; }
  // Collects a library scroll: par1 is the scene object and par_i1 the number stored in the
  // profile. The object is looked up first because the data window opens at its position; if it is
  // missing, or the number is already stored, nothing is saved or shown.
  static void StopMorf(CBaseBack& b, SActionStep& s, int) {
    SUserInfo& user = mCurrentUser;
    qvxgame::CBaseGeometryObject* scroll = b.GetObjectByName(s.par1);
    if (scroll == nullptr) return;
    if (std::find(user.LibraryScrolls.begin(), user.LibraryScrolls.end(), s.par_i1) != user.LibraryScrolls.end())
      return;
    user.LibraryScrolls.push_back(s.par_i1);
    if (mEpisodePanel) mEpisodePanel->ShowCollectionPlaque();
    if (mEpisodeDataWindow) {
      const qvxmath::Vec3 at = scroll->GetPosition3D();
      mEpisodeDataWindow->Show(at.x, at.y, at.z, true, s.par_i1);
    }
  }

  // ---- ambient sound groups and alpha masks ----

  static void AddAmbientSoundGroup(CBaseBack& b, SActionStep& s, int) {
    // A group that is already present keeps its timings; the step does not restart it.
    for (const SRandomAmbientSound& r : b.RandomAmbientSounds)
      if (r.Name == s.par1) return;
    SRandomAmbientSound r;
    r.Name = s.par1;
    r.Variants = s.par_i1;
    r.MinInterval = s.par_f1;
    r.MaxInterval = s.par_f2;
    // Two separate draws set the interval and the point inside it. With par_f1 10, par_f2 30 and
    // draws of 0.5 and 0.25, Interval is 20 and Timer 5, so groups added together do not run in
    // step.
    const float r1 = RandomUnit();
    const float r2 = RandomUnit();
    r.Interval = s.par_f1 + r1 * (s.par_f2 - s.par_f1);
    r.Timer = r2 * r.Interval;
    // Anything under 0.01, including an unset 0, means full volume, so a silent group cannot be
    // asked for.
    r.Volume = s.par_f3 < 0.01f ? 1.0f : s.par_f3;
    b.RandomAmbientSounds.push_back(r);
  }
  static void DeleteAmbientSoundGroup(CBaseBack& b, SActionStep& s, int) {
    std::vector<SRandomAmbientSound>& groups = b.RandomAmbientSounds;
    auto it =
        std::find_if(groups.begin(), groups.end(), [&](const SRandomAmbientSound& r) { return r.Name == s.par1; });
    if (it != groups.end()) groups.erase(it);
  }
  static void AddTruncateAlpha(CBaseBack& b, SActionStep& s, int) {
    // par_i1 of 1 binds an animation as the mask and any other value a static object. Only the
    // chosen field is written; the other keeps what it had.
    SBackObject* e = b.GetEntry(b.GetObjectIndex(s.par1));
    if (e == nullptr) return;
    if (s.par_i1 == 1)
      e->TruncateAnim = b.GetPointObject<CMaxAnim>(s.par2);
    else
      e->TruncateMask = b.GetStaticObject(s.par2);
  }

  // ---- Run ----

  static void RunMiniGame(CBaseBack& b, SActionStep& s, int) {
    // The old pointer is overwritten even when the name is unknown; it is then null and no mode is
    // queued.
    b.HostedMiniGame = mLogic ? mLogic->FindMiniGame(s.par1) : nullptr;
    if (b.HostedMiniGame == nullptr) return;
    b.HostedMiniGame->Load(3);
    b.ReturnPanelItem(1);
    const bool exclusive = b.HostedMiniGame->IsExclusive();
    // An exclusive game is wrapped in fades: SM_FADE_OUT, SM_MINIGAME and SM_FADE_IN are pushed in
    // that order. Any other game gets SM_MINIGAME alone.
    if (exclusive) b.PushMode(SM_FADE_OUT, 0);
    b.PushMode(SM_MINIGAME, 0);
    if (exclusive) b.PushMode(SM_FADE_IN, 0);
  }
  // End and Beg: another level's through the chapter, else the counter of
  // this scene or of one of its close-ups.
  using ChapterCounter = void (CBaseEpisod::*)(const std::wstring&, const std::wstring&);
  using RegionCounter = void (CBaseBack::*)(const std::wstring&);
  using OwnCounter = void (CBaseBack::*)();
  template <ChapterCounter chapter, RegionCounter region, OwnCounter own>
  static void RunCounter(CBaseBack& b, SActionStep& s, int) {
    // No object is named here, so the address starts at par1: par1 is the level and par2 the
    // close-up. With both empty, this scene's own counter goes down.
    if (!s.par1.empty()) {
      if (b.Episode) (b.Episode->*chapter)(s.par1, s.par2);
    } else if (s.par2.empty()) {
      (b.*own)();
    } else {
      (b.*region)(s.par2);
    }
  }
  static void RunPause(CBaseBack& b, SActionStep& s, int) {
    // par_i1 is in milliseconds: 1500 is stored as 1.5. The entry is added before the mode is
    // pushed, so each SM_WAIT has its data ready.
    b.WaitSteps.push_back({s.par1, static_cast<float>(s.par_i1) / 1000.0f});
    b.PushMode(SM_WAIT, 0);
  }
  static void RunCameraMove(CBaseBack& b, SActionStep& s, int) {
    if (EqualsNoCase(s.par1, L"start")) {
      SCameraMove move;
      move.Kind = L"start";
      move.EndAction = s.par3;
      move.Target = s.par2;
      // A zero stands for "not given" in all three numbers: both scales then become 2 and the
      // speed 1, so a real 0 cannot be asked for.
      move.ZoomScale = s.par_f1 == 0.0f ? 2.0f : s.par_f1;
      move.OverlayScale = s.par_f2 == 0.0f ? 2.0f : s.par_f2;
      move.Speed = s.par_f3 == 0.0f ? 1.0f : s.par_f3;
      move.OverlayOff = s.par_i1;
      b.CameraMoves.push_back(move);
      b.PushMode(SM_CAMERA_MOVE, 0);
    } else if (EqualsNoCase(s.par1, L"end")) {
      // Only the kind and the closing action matter here; target, scales and speed keep the
      // struct's defaults.
      SCameraMove move;
      move.Kind = L"end";
      move.EndAction = s.par3;
      b.CameraMoves.push_back(move);
      b.PushMode(SM_CAMERA_MOVE, 0);
    } else if (EqualsNoCase(s.par1, L"end2")) {
      // Unlike "end", this queues no move but puts the view back at once. It empties the whole
      // mode queue, so pauses and fades that were waiting go as well, and then gives input back.
      b.ZoomScale = 1.0f;
      b.OverlayScale = 1.0f;
      b.ZoomState = 0;
      b.CameraMoves.clear();
      qvxmath::Mat4Identity(b.SceneMatrix);
      b.ApplyZoomMatrix();
      b.ModeQueue.clear();
      b.InputBlocked = 0;
    }
  }
  // The mode is handed down, so an action started by a flush has its own steps flushed too. The
  // null filter means that the steps are to be run, not searched.
  static void RunLevelAction(CBaseBack& b, SActionStep& s, int mode) {
    if (b.Episode) b.Episode->RunLevelAction(s.par2, s.par3, s.par1, mode, nullptr, -1);
  }
  static void RunActionE(CBaseBack& b, SActionStep& s, int mode) {
    if (!s.par2.empty()) {
      if (b.Episode) b.Episode->RunLevelActionE(s.par2, s.par3, s.par1, mode, nullptr, -1);
    } else if (!s.par3.empty()) {
      b.RunBackActionInRegion(s.par3, s.par1, mode, nullptr, -1);
    } else {
      // An undelayed step that calls the action it belongs to is refused by the running-name
      // check. A delayed one runs later from the queue, when the name is off the list, so an
      // action can repeat itself that way.
      b.RunBackAction(s.par1, mode, nullptr, -1);
    }
  }
  static void RunRolik(CBaseBack& b, SActionStep& s, int) {
    if (b.Episode == nullptr) return;
    SRolikStart rolik;
    rolik.Name = s.par1;
    rolik.Cover = s.par_i1;
    rolik.KeepSounds = s.par_i2;
    b.Episode->StartRolik(rolik);
  }
  static void RunMusic(CBaseBack& b, SActionStep& s, int) {
    // Chapter music is not muted in a flush, unlike the scene music of RunMusik.
    if (b.Episode) b.Episode->PlayMusic(s.par1);
  }
  static void RunGlobalAmbientSound(CBaseBack& b, SActionStep& s, int) {
    if (!s.par2.empty()) {
      if (b.Episode) b.Episode->SetLevelNamedFloat(s.par1, s.par_f1, s.par2);
    } else {
      b.SetNamedFloat(s.par1, s.par_f1);
    }
  }
  static void RunPath(CBaseBack& b, SActionStep& s, int) { b.StartPathObject(s.par1, s.par2, s.par_i1); }
  static void RunParticle(CBaseBack& b, SActionStep& s, int) {
    if (auto* ps = b.GetPointObject<qvxgame::CParticleSystem>(s.par1)) {
      // Shown with SetObjectVisible, not with the SetObjectVisibleSaved that a Visible step uses.
      b.SetObjectVisible(s.par1, 1);
      ps->Play(s.par_i1);
    }
  }
  // The volume is a percentage in par_i1: 40 gives 0.4, while 0 or less gives 1.0 and not silence.
  static void RunAmbientSound(CBaseBack& b, SActionStep& s, int mode) {
    if (!IsSoundMuted(mode)) b.PlayAmbientSound(s.par1, StepVolume(s), s.par_f1, s.par_i2, s.par_f2, s.par_f3);
  }
  static void RunSound(CBaseBack& b, SActionStep& s, int mode) {
    // Only a par_i2 of exactly 1 is passed on as 1; 2 becomes 0. The ambient and music handlers
    // pass the number as it is.
    if (!IsSoundMuted(mode)) b.PlaySoundEffect(s.par1, StepVolume(s), s.par_f1, s.par_i2 == 1 ? 1 : 0);
  }
  static void RunMusik(CBaseBack& b, SActionStep& s, int mode) {
    if (!IsSoundMuted(mode)) b.PlaySceneMusic(s.par1, StepVolume(s), s.par_f1, s.par_i2, s.par_f2, s.par_f3);
  }
  static void RunVideoObj(CBaseBack& b, SActionStep& s, int) {
    auto* video = b.GetPointObject<qvxgame::CVideoObject3D>(s.par1);
    if (video == nullptr) return;
    b.SetObjectVisible(s.par1, 1);
    // Values other than 0 and 1 start nothing, but the video has already been made visible.
    if (s.par_i1 == 0)
      video->Play(0.0f);
    else if (s.par_i1 == 1)
      video->PlayLoop(0.0f);
  }
  static void RunParticleEffect(CBaseBack& b, SActionStep& s, int) {
    if (auto* pe = b.GetPointObject<ParticleEngine::CParticleEffect>(s.par1)) pe->Start(s.par_i1);
  }
  static void RunMaxAnim(CBaseBack& b, SActionStep& s, int) {
    auto* anim = b.GetPointObject<CMaxAnim>(s.par1);
    if (anim == nullptr) return;
    // The target is attached before the animation starts, so it follows from the beginning. An
    // empty or unknown par2 attaches nothing, and the animation plays all the same.
    if (!s.par2.empty()) {
      if (auto* target = b.GetPointObject<qvxgame::CBaseGeometryObject>(s.par2)) anim->AttachObject(target);
    }
    anim->PlayAnim(s.par_i1);
  }

  static void RunMoveSpline(CBaseBack& b, SActionStep& s, int) {
    auto* mover = b.GetPointObject<CROMoveSpline>(s.par1);
    if (mover == nullptr) return;
    if (!s.par2.empty()) {
      if (auto* target = b.GetPointObject<qvxgame::CBaseGeometryObject>(s.par2)) mover->AttachObject(target);
    }
    mover->StartMove(s.par_i1);
  }

  // ---- Stop ----

  static void StopMusic(CBaseBack& b, SActionStep& s, int) {
    if (b.Episode) b.Episode->StopMusic(s.par_f1, true);
  }
  static void StopGlobalAmbientSound(CBaseBack& b, SActionStep& s, int) {
    // Takes the same address as RunGlobalAmbientSound, so a matching pair of steps adds and
    // removes the same named value.
    if (!s.par2.empty()) {
      if (b.Episode) b.Episode->RemoveLevelNamedFloat(s.par1, s.par2);
    } else {
      b.RemoveNamedFloat(s.par1);
    }
  }
  static void StopPath(CBaseBack& b, SActionStep& s, int) { b.StopPathGroup(s.par1, s.par_i1 != 0); }
  // From here on, Run and Stop handlers are mixed; kCells alone decides which verb reaches them.
  static void RunAnimation3D(CBaseBack& b, SActionStep& s, int) {
    if (auto* anim = b.GetPointObject<CAnimObject3D>(s.par1)) {
      b.SetObjectVisible(s.par1, 1);
      RunAnimation(*anim, s.par_i1);
    }
  }
  static void RunMoveTexture(CBaseBack& b, SActionStep& s, int) {
    if (auto* scroll = b.GetPointObject<CROMoveTexture>(s.par1)) scroll->StartLoop(s.par_i1);
  }
  static void RunAnimationList(CBaseBack& b, SActionStep& s, int) {
    if (auto* list = b.GetPointObject<CROModelAnimatoinList>(s.par1)) list->PlayClickAnimation();
  }
  static void RunAnimModelLoop(CBaseBack& b, SActionStep& s, int) {
    if (auto* loop = b.GetPointObject<CROAnimModelLoop>(s.par1)) loop->StartLoop(s.par_i1);
  }
  static void StopAnimModelLoop(CBaseBack& b, SActionStep& s, int) {
    if (auto* loop = b.GetPointObject<CROAnimModelLoop>(s.par1)) loop->Stop(s.par_i1);
  }
  static void RunFrameAnim(CBaseBack& b, SActionStep& s, int) {
    if (auto* anim = b.GetPointObject<CSimpleFrameAnim>(s.par1)) anim->RunByParameter(s.par_i1);
  }
  static void StopFrameAnim(CBaseBack& b, SActionStep& s, int) {
    if (auto* anim = b.GetPointObject<CSimpleFrameAnim>(s.par1)) anim->StopAnim(s.par_i1);
  }
  static void StopMoveSpline(CBaseBack& b, SActionStep& s, int) {
    auto* mover = b.GetPointObject<CROMoveSpline>(s.par1);
    if (mover == nullptr) return;
    // A Stop step may attach a target as well. That happens before the stop, so Stop works with
    // the object already in place.
    if (!s.par2.empty()) {
      if (auto* target = b.GetPointObject<qvxgame::CBaseGeometryObject>(s.par2)) mover->AttachObject(target);
    }
    mover->Stop(s.par_i1);
  }
  // Serves several rows of kCells through the common Stop call. The object is found by name alone
  // and its class is not compared with the step's type.
  static void StopObject(CBaseBack& b, SActionStep& s, int) {
    if (qvxgame::CBaseObject* o = b.GetObjectByName(s.par1)) o->Stop(s.par_i1);
  }
  static void ShowAndStopObject(CBaseBack& b, SActionStep& s, int) {
    if (qvxgame::CBaseObject* o = b.GetObjectByName(s.par1)) {
      // Stopping also reveals a hidden object, so the animation or video is on screen after the
      // step.
      b.SetObjectVisible(s.par1, 1);
      o->Stop(s.par_i1);
    }
  }
  static void StopMaxAnim(CBaseBack& b, SActionStep& s, int) {
    if (auto* anim = b.GetPointObject<CMaxAnim>(s.par1)) anim->StopAnim();
  }
  static void StopAmbient(CBaseBack& b, SActionStep& s, int mode) {
    if (!IsSoundMuted(mode)) b.StopAmbientSound(s.par1, s.par_f1);
  }
  static void StopSound(CBaseBack&, SActionStep& s, int mode) {
    // Goes to the game's sound system directly, while the ambient and music stops go through the
    // scene.
    if (!IsSoundMuted(mode) && mSoundSys) mSoundSys->StopSound(s.par1, s.par_f1);
  }
  static void StopMusik(CBaseBack& b, SActionStep& s, int mode) {
    if (!IsSoundMuted(mode)) b.StopSceneMusic(s.par1, s.par_f1);
  }

  // One row of the step table. Verb and Type together form the key; neither is enough alone, since
  // both repeat across rows.
  struct SCell {
    int32_t Verb;
    int32_t Type;
    Handler Run;
  };

  static Handler Find(int32_t verb, int32_t type);
};

CBaseBack::SStepCells::Handler CBaseBack::SStepCells::Find(int32_t verb, int32_t type) {
  using C = SStepCells;
  // Opening or closing a close-up and showing a hint have no row: ExecuteLevelAction and
  // ExecuteRegionAction deal with them before they come here.
  static const SCell kCells[] = {
      {AV_VISIBLE, AT_OBJ_TRI, &C::VisibleTri},
      {AV_VISIBLE, AT_OBJ, &C::VisibleObj},
      {AV_VISIBLE, AT_GAME_PANEL, &C::VisibleGamePanel},
      {AV_VISIBLE, AT_TOP_TEXT, &C::VisibleTopText},
      {AV_VISIBLE_MASK, AT_OBJ_TRI, &C::VisibleMaskTri},
      {AV_VISIBLE_MASK, AT_OBJ, &C::VisibleMaskObj},
      {AV_UPDATE, AT_MUSIC, &C::UpdateMusic},
      {AV_UPDATE, AT_OBJ,
       &C::ObjectFlag<&CBaseEpisod::SetObjectUpdate, &CBaseBack::SetObjectUpdateInRegion,
                      &CBaseBack::SetObjectUpdateSaved>},
      {AV_RENDER_2D, AT_OBJ,
       &C::ObjectFlag<&CBaseEpisod::SetObjectRender2D, &CBaseBack::SetObjectRender2DInRegion,
                      &CBaseBack::SetObjectRender2DSaved>},
      {AV_TOP_RENDER, AT_OBJ,
       &C::ObjectFlag<&CBaseEpisod::SetObjectTopRender, &CBaseBack::SetObjectTopRenderInRegion,
                      &CBaseBack::SetObjectTopRenderSaved>},
      {AV_LOAD_TEXTURE, AT_OBJ, &C::LoadTextureObj},
      {AV_SINHRONIZE, AT_PARTICLE_EFFECT, &C::SinhronizeParticleEffect},
      {AV_SET_TEXT_TIPS, AT_SADANIE_SIMPLE, &C::SetTextSimple},
      {AV_SET_TEXT_TIPS, AT_SADANIE_COMPLEX, &C::SetTextComplex},
      {AV_SET_TEXT_TIPS, AT_SADANIE_COMPLEX_KUSOK, &C::SetTextKusok},
      {AV_CURSOR, AT_PREDMET, &C::CursorPredmet},
      {AV_CURSOR, AT_SET_TYPE, &C::CursorSetType},
      {AV_CURSOR, AT_SET_PREDMET, &C::CursorSetPredmet},
      {AV_OPEN, AT_SADANIE_SIMPLE, &C::OpenSimple<0>},
      {AV_OPEN, AT_SADANIE_COMPLEX, &C::OpenComplex<0>},
      {AV_OPEN, AT_PAGE, &C::OpenPage},
      {AV_OPEN, AT_MAP_LEVEL, &C::OpenMapLevel},
      {AV_OPEN_ALWAYS_PICK, AT_SADANIE_SIMPLE, &C::OpenSimple<1>},
      {AV_OPEN_ALWAYS_PICK, AT_SADANIE_COMPLEX, &C::OpenComplex<1>},
      {AV_ADD, AT_DIALOG, &C::AddDialog},
      {AV_ADD, AT_PREDMET, &C::AddPredmet},
      {AV_ADD, AT_AMBIENT_SOUND_GROUP, &C::AddAmbientSoundGroup},
      {AV_ADD, AT_TRUNCATE_ALPHA, &C::AddTruncateAlpha},
      {AV_DELETE, AT_SADANIE_SIMPLE, &C::DeleteSimple},
      {AV_DELETE, AT_SADANIE_COMPLEX, &C::DeleteComplex},
      {AV_DELETE, AT_PREDMET, &C::DeletePredmet},
      {AV_DELETE, AT_MAP_LEVEL, &C::DeleteMapLevel},
      {AV_DELETE, AT_AMBIENT_SOUND_GROUP, &C::DeleteAmbientSoundGroup},
      {AV_RUN, AT_DIALOG, &C::EndDialog},
      {AV_RUN, AT_MINI_GAME, &C::RunMiniGame},
      {AV_RUN, AT_END,
       &C::RunCounter<&CBaseEpisod::RunLevelEnd, &CBaseBack::DecrementRegionEnd, &CBaseBack::DecrementEnd>},
      {AV_RUN, AT_BEG,
       &C::RunCounter<&CBaseEpisod::RunLevelBeg, &CBaseBack::DecrementRegionBeg, &CBaseBack::DecrementBeg>},
      {AV_RUN, AT_PAUSE, &C::RunPause},
      {AV_RUN, AT_CAMERA_MOVE, &C::RunCameraMove},
      {AV_RUN, AT_ACTION, &C::RunLevelAction},
      {AV_RUN, AT_ACTION_E, &C::RunActionE},
      {AV_RUN, AT_ROLIK, &C::RunRolik},
      {AV_RUN, AT_MUSIC, &C::RunMusic},
      {AV_RUN, AT_GLOBAL_AMBIENT_SOUND, &C::RunGlobalAmbientSound},
      {AV_RUN, AT_PATH, &C::RunPath},
      {AV_RUN, AT_PARTICLE, &C::RunParticle},
      {AV_RUN, AT_AMBIENT_SOUND, &C::RunAmbientSound},
      {AV_RUN, AT_SOUND, &C::RunSound},
      {AV_RUN, AT_MUSIK, &C::RunMusik},
      {AV_RUN, AT_VIDEO_OBJ, &C::RunVideoObj},
      {AV_RUN, AT_PARTICLE_EFFECT, &C::RunParticleEffect},
      {AV_RUN, AT_MAX_ANIM, &C::RunMaxAnim},
      {AV_RUN, AT_ANIMATION, &C::RunAnimation3D},
      {AV_RUN, AT_MOVE_TEXTURE, &C::RunMoveTexture},
      {AV_RUN, AT_ANIMATION_LIST, &C::RunAnimationList},
      {AV_RUN, AT_ANIM_MODEL_LOOP, &C::RunAnimModelLoop},
      {AV_RUN, AT_FRAME_ANIM, &C::RunFrameAnim},
      {AV_RUN, AT_MOVE_SPLINE, &C::RunMoveSpline},
      {AV_STOP, AT_DIALOG, &C::EndDialog},
      {AV_STOP, AT_MUSIC, &C::StopMusic},
      {AV_STOP, AT_GLOBAL_AMBIENT_SOUND, &C::StopGlobalAmbientSound},
      {AV_STOP, AT_MINI_GAME, &C::StopMiniGame},
      {AV_STOP, AT_MORF, &C::StopMorf},
      {AV_STOP, AT_PATH, &C::StopPath},
      {AV_STOP, AT_PARTICLE, &C::StopObject},
      {AV_STOP, AT_MOVE_TEXTURE, &C::StopObject},
      {AV_STOP, AT_ANIM_MODEL_LOOP, &C::StopAnimModelLoop},
      {AV_STOP, AT_FRAME_ANIM, &C::StopFrameAnim},
      {AV_STOP, AT_PARTICLE_EFFECT, &C::StopObject},
      {AV_STOP, AT_ANIMATION_LIST, &C::StopObject},
      {AV_STOP, AT_MOVE_SPLINE, &C::StopMoveSpline},
      {AV_STOP, AT_MAX_ANIM, &C::StopMaxAnim},
      {AV_STOP, AT_ANIMATION, &C::ShowAndStopObject},
      {AV_STOP, AT_VIDEO_OBJ, &C::ShowAndStopObject},
      {AV_STOP, AT_AMBIENT_SOUND, &C::StopAmbient},
      {AV_STOP, AT_SOUND, &C::StopSound},
      {AV_STOP, AT_MUSIK, &C::StopMusik},
  };
  // The first matching row wins, so a second row for the same pair would never be reached.
  for (const SCell& cell : kCells)
    if (cell.Verb == verb && cell.Type == type) return cell.Run;
  // Null tells ExecuteAction that the pair has no effect; it is not reported as an error.
  return nullptr;
}

// The delay is the fixed time plus a random share of the range: time 2, TimeRange 3 and a draw of
// 0.5 give 3.5. It overwrites whatever delay the step had.
void CBaseBack::DrawStepDelay(SActionStep& step) { step.Delay = step.time + RandomUnit() * step.TimeRange; }

// The plain scene opens no close-up; the false keeps ExecuteLevelAction from pushing SM_REGION.
bool CBaseBack::OpenRegion(const std::wstring&, bool, bool, bool, bool) { return false; }

bool CBaseBack::ExecuteAction(SActionStep* stepPtr, int mode, bool randomize) {
  // A test must change nothing, so it ends before the delay is drawn. The result is true on every
  // path and does not tell whether anything was done.
  if (stepPtr == nullptr || mode == ARM_TEST) return true;
  SActionStep& step = *stepPtr;
  // Steps from a script group come with randomize true; steps taken from the queue come with
  // false. Drawing again for those would give them a new delay and put them straight back into the
  // queue.
  if (randomize) DrawStepDelay(step);
  // Only these two modes queue a delayed step; ARM_FLUSH_REPEAT carries it out despite its delay.
  // The queue takes a copy, because callers pass steps from short-lived local lists.
  if ((mode == ARM_RUN || mode == ARM_FLUSH) && step.Delay > 0.0f) {
    DelayedSteps.push_back(step);
    return true;
  }
  // Stands after the delay check, which a dry run does not match, so such a run neither queues nor
  // carries out anything.
  if (mode == ARM_DRY_RUN) return true;
  if (SStepCells::Handler run = SStepCells::Find(step.Verb, step.Type)) run(*this, step, mode);
  return true;
}

// ---- what a level and a close-up add -------------------------------------------------

bool CBaseBack::ExecuteLevelAction(SActionStep* stepPtr, int mode, bool randomize) {
  if (stepPtr == nullptr) return true;
  // The level's own step kinds matter only in a run and a dry run. In a flush they reach the base,
  // which has no cell for them, so no close-up opens and no hint flies.
  if (mode != ARM_RUN && mode != ARM_DRY_RUN) return CBaseBack::ExecuteAction(stepPtr, mode, randomize);
  SActionStep& step = *stepPtr;
  if (randomize) DrawStepDelay(step);
  // The delay is settled before the special kinds are looked at, so a delayed opening or hint
  // waits in the queue and does not act now.
  if (mode == ARM_RUN && step.Delay > 0.0f) {
    DelayedSteps.push_back(step);
    return true;
  }
  if (step.Verb == AV_RUN && step.Type == AT_REGION) {
    if (mode == ARM_DRY_RUN) {
      // A dry run only notes which close-up would open, for its caller to read; if several steps
      // name one, the last stays.
      DryRunRegion = step.par1;
      return true;
    }
    // Set before OpenRegion is called. Without par2 an older name stays here, which is why the
    // call's last argument says whether one was given.
    if (!step.par2.empty()) OpenFromObject = step.par2;
    // The step's numbers are turned into flags, two of them inverted: with all three at 0 the call
    // gets true, true and false. SM_REGION is pushed only if the close-up really opens.
    if (OpenRegion(step.par1, step.par_i1 == 0, step.par_i2 != 1, step.par_i3 == 1, !step.par2.empty()))
      PushMode(SM_REGION, 0);
  }
  // A hint flight is shown only when the step really runs: a dry run (the
  // hint search, the map) leaves the panel and the scene as they are.
  if (step.Verb == AV_RUN && step.Type == AT_HINT && mode == ARM_RUN) {
    // The old hint is stopped even if the new target is not found. The name is tried as an object
    // first, then as a triangle; a negative index means no match.
    StopPanelHint();
    int entry = GetObjectIndex(step.par1);
    if (entry < 0) entry = GetTriangleIndex(step.par1);
    if (entry >= 0) ShowHintAtObject(entry, nullptr, 0);
  }
  // Region and hint steps come through here too, but find no cell and do nothing more.
  return CBaseBack::ExecuteAction(stepPtr, mode, randomize);
}

// Carries out a close-up's step and reports through result when the step asks to close it. The
// caller owns result and must start it at 0, which means that no close was asked for.
bool CBaseBack::ExecuteRegionAction(SActionStep* stepPtr, int mode, bool randomize, int& result) {
  if (stepPtr == nullptr) return true;
  // A dry run goes to the base as well, unlike in ExecuteLevelAction, since a close-up has nothing
  // to note for it.
  if (mode != ARM_RUN) return CBaseBack::ExecuteAction(stepPtr, mode, randomize);
  SActionStep& step = *stepPtr;
  if (randomize) DrawStepDelay(step);
  // A delayed step is queued before the close test, so a delayed Close leaves result untouched for
  // now.
  if (step.Delay > 0.0f) {
    DelayedSteps.push_back(step);
    return true;
  }
  if (step.Verb == AV_RUN && step.Type == AT_HINT) {
    // Clears the running hint before the new lookup, in the same way as the level does.
    StopPanelHint();
    int entry = GetObjectIndex(step.par1);
    if (entry < 0) entry = GetTriangleIndex(step.par1);
    if (entry >= 0) ShowHintAtObject(entry, nullptr, 0);
  }
  // The first Close step wins, because later ones find result already set. A par_i1 of 0 is
  // reported as 1 so that it differs from "not closed"; 3 is reported as 3.
  if (step.Verb == AV_CLOSE && step.Type == AT_REGION && result == 0) result = step.par_i1 == 0 ? 1 : step.par_i1;
  return CBaseBack::ExecuteAction(stepPtr, 0, randomize);
}
