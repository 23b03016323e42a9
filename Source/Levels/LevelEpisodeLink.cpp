/*
 * Passes the chapter's calls on to one level, held as mLevel, and gives the level's answers back.
 * The work done here is mainly conversion: some int answers become bool, an empty effect text
 * becomes a null pointer for the addressed setters, and int switches become bool where the level
 * wants one. UpdateAmbience alone joins several level calls into one. Nothing is remembered here
 * between calls, so any order they need comes from the level itself.
 */
#include "Levels/LevelEpisodeLink.h"

#include "Levels/BaseLevel.h"

namespace {
// The scene's setters take "no effect" as a null or empty text alike.
const wchar_t* EffectText(const std::wstring& effect) { return effect.empty() ? nullptr : effect.c_str(); }
}  // namespace

// ---- life of the level -------------------------------------------------------------------
bool CLevelEpisodeLink::InitBack(CBaseEpisod* episode, CBaseLevel* parent) {
  // Any nonzero answer of the level counts as success, negative ones included.
  return mLevel.InitBack(episode, parent) != 0;
}
// A level has no scene above it: its reset keeps no parent.
bool CLevelEpisodeLink::ResetBack(CBaseEpisod* episode) { return mLevel.ResetBack(episode, nullptr) != 0; }
// Unlike InitBack and ResetBack, the level's int comes back as it is, so the caller sees the exact
// value and not just yes or no.
int CLevelEpisodeLink::StartBack(int flags) { return mLevel.StartBack(flags); }
void CLevelEpisodeLink::StopAll() { mLevel.StopAll(); }
std::wstring CLevelEpisodeLink::GetXmlPath() const { return mLevel.GetXmlPath(); }
int CLevelEpisodeLink::DebugCommand(const std::vector<std::wstring>& words) { return mLevel.DebugCommand(words); }

// ---- actions -----------------------------------------------------------------------------
int CLevelEpisodeLink::RunAction(const std::wstring& name, int mode, const SActionStep* filter, int mask) {
  // filter is not looked at here, so a null pointer reaches the level as null. The three other run
  // methods work the same way.
  return mLevel.RunAction(name, mode, filter, mask);
}
int CLevelEpisodeLink::RunBackAction(const std::wstring& name, int mode, const SActionStep* filter, int mask) {
  return mLevel.RunBackAction(name, mode, filter, mask);
}
// region comes before name in both close-up variants. The two have the same type, so swapping them
// would still compile.
int CLevelEpisodeLink::RunActionInRegion(const std::wstring& region, const std::wstring& name, int mode,
                                         const SActionStep* filter, int mask) {
  return mLevel.RunActionInRegion(region, name, mode, filter, mask);
}
int CLevelEpisodeLink::RunBackActionInRegion(const std::wstring& region, const std::wstring& name, int mode,
                                             const SActionStep* filter, int mask) {
  return mLevel.RunBackActionInRegion(region, name, mode, filter, mask);
}
bool CLevelEpisodeLink::HasAction(const std::wstring& name) { return mLevel.HasAction(name); }

// ---- per frame and drawing -----------------------------------------------------------------
void CLevelEpisodeLink::UpdateLevelObjects(float dt) { mLevel.UpdateLevelObjects(dt); }
void CLevelEpisodeLink::UpdatePassive(float dt, qvxgame::CMouseCursor* cursor) { mLevel.UpdatePassive(dt, cursor); }
void CLevelEpisodeLink::RenderRegionExtra() { mLevel.RenderRegionExtra(); }
void CLevelEpisodeLink::RenderObjectsAndPanel() { mLevel.RenderObjectsAndPanel(); }
void CLevelEpisodeLink::RenderWithoutPanel() { mLevel.RenderWithoutPanel(); }
bool CLevelEpisodeLink::GetShowEpisodeOverlay() { return mLevel.GetShowEpisodeOverlay() != 0; }
// The chapter closes whatever close-up is open; the level needs no name for it.
void CLevelEpisodeLink::CloseRegion(const std::wstring&) { mLevel.CloseRegion(0); }

// ---- sounds and videos -----------------------------------------------------------------------
void CLevelEpisodeLink::FadeOutAmbientSounds() { mLevel.FadeOutAmbientSounds(); }
void CLevelEpisodeLink::FadeOutSceneMusic() { mLevel.FadeOutSceneMusic(); }
void CLevelEpisodeLink::StopAmbientSoundsNow() { mLevel.StopAmbientSoundsNow(); }
void CLevelEpisodeLink::StopSceneMusicNow() { mLevel.StopSceneMusicNow(); }
void CLevelEpisodeLink::RestartAmbientSounds() { mLevel.RestartAmbientSounds(); }
void CLevelEpisodeLink::RestartSceneMusic() { mLevel.RestartSceneMusic(); }
// UpdateAmbience below already includes this call, so a frame that uses both passes dt to the
// level's ambient sounds twice.
void CLevelEpisodeLink::UpdateAmbientSounds(float dt) { mLevel.UpdateAmbientSounds(dt); }
// The open close-up's ambience first, then the level's own sounds and music.
void CLevelEpisodeLink::UpdateAmbience(float dt) {
  mLevel.UpdateRegionAmbience(dt);
  mLevel.UpdateAmbientSounds(dt);
  mLevel.UpdateSceneMusic(dt);
}
// Sound effects and videos have separate pause and resume calls, and nothing here pairs them: a
// caller that wants both paused has to make both calls.
void CLevelEpisodeLink::PauseSoundEffects() { mLevel.PauseSoundEffects(); }
void CLevelEpisodeLink::ResumeSoundEffects() { mLevel.ResumeSoundEffects(); }
void CLevelEpisodeLink::StopSoundEffects() { mLevel.StopSoundEffects(); }
void CLevelEpisodeLink::PauseVideos() { mLevel.PauseVideos(); }
void CLevelEpisodeLink::ResumeVideos() { mLevel.ResumeVideos(); }
float CLevelEpisodeLink::GetNamedFloat(const std::wstring& name) { return mLevel.GetNamedFloat(name); }
void CLevelEpisodeLink::SetNamedFloat(const std::wstring& name, float value) { mLevel.SetNamedFloat(name, value); }
void CLevelEpisodeLink::RemoveNamedFloat(const std::wstring& name) { mLevel.RemoveNamedFloat(name); }

// ---- tasks shown by the scene ------------------------------------------------------------------
void CLevelEpisodeLink::ShowObject(const std::wstring& tag, const std::wstring& name, const std::wstring& effect,
                                   int alwaysPick) {
  // The effect stays a string in this group of methods: an empty one reaches the level as an empty
  // string, not as the null that EffectText makes for the addressed setters.
  mLevel.ShowObject(tag, name, effect, alwaysPick);
}
void CLevelEpisodeLink::HideObject(const std::wstring& tag, const std::wstring& name) { mLevel.HideObject(tag, name); }
void CLevelEpisodeLink::HideComplexObject(const std::wstring& tag, const std::wstring& name) {
  mLevel.HideComplexObject(tag, name);
}
void CLevelEpisodeLink::SetSimpleObjectVisible(const std::wstring& tag, const std::wstring& name, int on,
                                               const std::wstring& effect, int value) {
  // value goes on as a full int here, while SetObjectVisibleInRegion reduces it to yes or no.
  mLevel.SetSimpleObjectVisible(tag, name, on, effect, value);
}
void CLevelEpisodeLink::SetComplexObjectVisible(const std::wstring& tag, const std::wstring& name, int on,
                                                const std::wstring& effect, int value) {
  mLevel.SetComplexObjectVisible(tag, name, on, effect, value);
}
// entry is the caller's own object, passed by reference, so whatever the level writes into it is
// there for the caller afterwards.
bool CLevelEpisodeLink::CollectComplexPieces(const std::wstring& tag, SSadanieComplex& entry) {
  return mLevel.CollectComplexPieces(tag, entry);
}
void CLevelEpisodeLink::ActivateGroup(const std::wstring& tag, const std::wstring& name, const std::wstring& effect,
                                      int alwaysPick) {
  mLevel.ActivateGroup(tag, name, effect, alwaysPick);
}
void CLevelEpisodeLink::SetObjectUpdateEverywhere(const std::wstring& name, int on) {
  mLevel.SetObjectUpdateEverywhere(name, on);
}

// ---- objects addressed in the level or a close-up --------------------------------------------------
void CLevelEpisodeLink::SetObjectUpdateInRegion(const std::wstring& region, const std::wstring& name, int on) {
  // An empty region addresses the level itself. A name the level has no close-up for is ignored
  // without any report, which holds for all the setters of this group.
  mLevel.SetObjectUpdateInRegion(region, name, on);
}
void CLevelEpisodeLink::SetObjectRender2DInRegion(const std::wstring& region, const std::wstring& name, int on) {
  mLevel.SetObjectRender2DInRegion(region, name, on);
}
void CLevelEpisodeLink::SetObjectTopRenderInRegion(const std::wstring& region, const std::wstring& name, int on) {
  mLevel.SetObjectTopRenderInRegion(region, name, on);
}
void CLevelEpisodeLink::SetObjectVisibleInRegion(const std::wstring& region, const std::wstring& name, int on,
                                                 const std::wstring& effect, int value) {
  // EffectText hands out the buffer of the caller's string, so the pointer is good only while that
  // string lives unchanged. Any nonzero value means reload: 2 becomes true just as 1 does.
  mLevel.SetObjectVisibleInRegion(region, name, on, EffectText(effect), value != 0);
}
void CLevelEpisodeLink::SetTriangleVisibleInRegion(const std::wstring& region, const std::wstring& name, int on) {
  mLevel.SetTriangleVisibleInRegion(region, name, on);
}
// The chapter passes the series as (on, effect, reload, first, last).
void CLevelEpisodeLink::SetSeriesVisibleInRegion(const std::wstring& region, const std::wstring& prefix, int i1,
                                                 const std::wstring& effect, int i2, int i3, int i4) {
  // Traced with (1, empty, 2, 1, 12): on is 1, the effect is null, reload is true, and first and
  // last are 1 and 12.
  mLevel.SetSeriesVisibleInRegion(region, prefix, i1, EffectText(effect), i2 != 0, i3, i4);
}
// ... and the click-area series as (on, first, last).
void CLevelEpisodeLink::SetSeriesTriangleVisibleInRegion(const std::wstring& region, const std::wstring& prefix, int i1,
                                                         int i2, int i3) {
  // Here i2 is already the first number of the series, while in SetSeriesVisibleInRegion it is the
  // reload switch.
  mLevel.SetSeriesTriangleVisibleInRegion(region, prefix, i1, i2, i3);
}
// False can also mean that the close-up name is unknown, so the answer alone does not prove that
// the object is there and switched off. The next two queries share this.
bool CLevelEpisodeLink::IsObjectUpdateInRegion(const std::wstring& region, const std::wstring& name) {
  return mLevel.IsObjectUpdateInRegion(region, name);
}
bool CLevelEpisodeLink::IsObjectVisibleInRegion(const std::wstring& region, const std::wstring& name) {
  return mLevel.IsObjectVisibleInRegion(region, name);
}
bool CLevelEpisodeLink::IsTriangleVisibleInRegion(const std::wstring& region, const std::wstring& name) {
  return mLevel.IsTriangleVisibleInRegion(region, name);
}
int CLevelEpisodeLink::IsTriangleVisibleAnywhere(const std::wstring& name) {
  return mLevel.IsTriangleVisibleAnywhere(name);
}
void CLevelEpisodeLink::DecrementRegionBeg(const std::wstring& region) { mLevel.DecrementRegionBeg(region); }
void CLevelEpisodeLink::DecrementRegionEnd(const std::wstring& region) { mLevel.DecrementRegionEnd(region); }

// ---- questions of the panel and the hint ---------------------------------------------------------
bool CLevelEpisodeLink::HasActiveObjects() { return mLevel.HasActiveObjects(); }
int CLevelEpisodeLink::ShowHint(int flags) { return mLevel.ShowHint(flags); }
// The answer is exactly 1 or 0, so callers may compare it with 1.
int CLevelEpisodeLink::IsIdle() { return mLevel.IsIdle() ? 1 : 0; }
bool CLevelEpisodeLink::IsInteractive() { return mLevel.IsInteractive(); }
bool CLevelEpisodeLink::PositionHeldItem(const std::wstring& item, const qvxmath::Vec3& point) {
  // No coordinates are converted here: point has to be in the space the level expects.
  return mLevel.PositionHeldItem(item, point);
}
int CLevelEpisodeLink::GetMode() { return mLevel.GetMode(); }
bool CLevelEpisodeLink::IsItemMenuOpen() { return mLevel.IsItemMenuOpen(); }
bool CLevelEpisodeLink::OpenItemMenu(const std::wstring& item) { return mLevel.OpenItemMenu(item); }
void CLevelEpisodeLink::OnPanelItemCleared(const std::wstring& item) { mLevel.OnPanelItemCleared(item); }
