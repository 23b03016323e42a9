/*
 * Gives the scene classes a shared set of small helpers: forwarders that call a named base-class
 * version of a method, and tests for action names, story flags, mouse buttons and mesh hits. A
 * forwarder names the class in the call, so virtual dispatch is bypassed and an override that
 * calls it does not land in itself again. The tests answer false or 0 when the pointer they need
 * is null, so callers can pass on what they have without a check of their own.
 */
#include "Levels/SceneScript.h"

#include <cwchar>

#include "Globals.h"
#include "Levels/BaseBack.h"
#include "Levels/BaseLevel.h"
#include "Logic/UserInfo.h"
#include "Regions/BaseRegion.h"
#include "qvxcore/GltfReader.h"
#include "qvxcore/InputSystem.h"
#include "qvxgame/GameCore.h"
#include "qvxgame/GameSoundSystem.h"
#include "qvxgame/MouseCursor.h"
#include "qvxgame/TriangleObject3D.h"

int LevelLoadForwarder(CBaseLevel& level, int flags) { return level.CBaseLevel::Load(flags); }

int LevelUnLoadForwarder(CBaseLevel& level, int flags) { return level.CBaseLevel::UnLoad(flags); }

// Goes to CBaseBack::UnLoad by name, unlike the level forwarder above, which calls the CBaseLevel
// version.
int RegionUnLoadForwarder(CBaseRegion& region, int flags) { return region.CBaseBack::UnLoad(flags); }

void RenderObjectForwarder(CBaseBack& scene, SBackObject& entry) { scene.CBaseBack::RenderObject(entry); }

void RenderObjectSkipModelName(CBaseBack& scene, SBackObject& entry) {
  if (IsEntryNamed(entry, L"Model_Name")) return;
  scene.CBaseBack::RenderObject(entry);
}

void TutorialCloseForwarder(CBaseBack& scene, const std::wstring& dialog) { scene.CBaseBack::CloseTutorial(dialog); }

int LevelInitForwarder(CBaseLevel& level, CBaseEpisod* episode, CBaseBack* parent) {
  return level.CBaseLevel::InitBack(episode, parent);
}

int RegionInitForwarder(CBaseRegion& region, CBaseEpisod* episode, CBaseBack* parent) {
  return region.CBaseRegion::InitBack(episode, parent);
}

void LevelUpdateForwarder(CBaseLevel& level, float dt, qvxgame::CMouseCursor* cursor) {
  level.CBaseLevel::OnUpdate(dt, cursor);
}

void RegionUpdateForwarder(CBaseRegion& region, float dt, qvxgame::CMouseCursor* cursor) {
  region.CBaseRegion::OnUpdate(dt, cursor);
}

void LevelObjectsUpdateForwarder(CBaseLevel& level, float dt) { level.CBaseLevel::UpdateLevelObjects(dt); }

// Keeps just the remainder below 0.01 and does not report how many steps came off: 0.004 plus a dt
// of 0.017 makes 0.021, two steps are taken away and about 0.001 is carried over.
void AdvanceFixedStep(float& accumulator, float dt) {
  accumulator += dt;
  while (accumulator >= 0.01f) accumulator -= 0.01f;
}

bool IsActionName(const std::wstring& name, const wchar_t* known) {
  return known && qvxcore::SameNameNoCase(name, known);
}

bool IsEntryNamed(const SBackObject& entry, const wchar_t* name) {
  return name && qvxcore::SameNameNoCase(entry.NameModel, name);
}

int StoryFlag(const wchar_t* tag, const wchar_t* name) {
  if (!tag || !name) return 0;
  return mCurrentUser.Progress.GetSadanieSimpleState(tag, name);
}

int RunSceneAction(CBaseBack& scene, const std::wstring& name) { return scene.RunAction(name, 0, nullptr, -1); }

// The format must take exactly one int, and the text has to fit in 127 characters plus the
// terminator.
std::wstring SeriesName(const wchar_t* format, int number) {
  wchar_t buffer[128] = {};
  std::swprintf(buffer, sizeof buffer / sizeof buffer[0], format, number);
  return buffer;
}

bool MouseReleased(int button) { return mInputSys && mInputSys->IsButton(button, qvxcore::INPUT_RELEASED); }
bool MousePressed(int button) { return mInputSys && mInputSys->IsButton(button, qvxcore::INPUT_PRESSED); }
bool MouseHeld(int button) { return mInputSys && mInputSys->IsButton(button, qvxcore::INPUT_HELD); }
bool MouseUp(int button) { return mInputSys && mInputSys->IsButton(button, qvxcore::INPUT_UP); }

void PlaySceneSound(const std::wstring& name) {
  // mSoundSys is the fallback for having no core at all; if the core exists but returns null,
  // nothing plays.
  qvxgame::CGameSoundSystem* sound = mGameCore ? mGameCore->GetSound() : mSoundSys;
  if (sound) sound->PlaySound(name, 0.0f, 1);
}

void ShowClickCursor(qvxgame::CMouseCursor* cursor) {
  if (cursor) cursor->SetCursor(L"cur_click", 0);
}

// The height that the pick reports is thrown away; callers want just hit or miss.
bool IsHit(const qvxgame::CTriangleObject3D* mesh, const qvxmath::Vec3& point) {
  float height = 0.0f;
  return mesh && mesh->PickOrthoPointY(point, height) != 0;
}
