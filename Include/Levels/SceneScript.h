#pragma once
// What every scene class shares. A scene class is the scene object itself
// (one per scene file, made by the scene factory at start-up): it derives
// from CBaseLevel (or CBaseRegion for a close-up) and overrides, in the
// framework's order, only what it needs:
//
//   Load(flags) / UnLoad(flags)     entering (Load(1)) and leaving (UnLoad(3))
//   OnAction(name, mode)            the script hook (contract below)
//   RenderObject(entry)             draws an entry whose CustomRender is set
//   OpenTutorial / CloseTutorial    tutorial scenes only
//   InitBack(episode, parent)       binding to the episode
//   OnPanelItemCleared(item)        tutorial scenes only
//   OnUpdate(dt, cursor)            once a frame, before the base's work
//   UpdateLevelObjects(dt)          the frames of the level's fade-in
//   UpdateFixedStep(dt, arg)        declared by the classes that have one
//
// Operations with nothing of their own use the shared bodies below, by
// name, so a class reads as the list of what it adds:
//   int Load(int flags) override { return LevelLoadForwarder(*this, flags); }
//
// The OnAction contract: mode 1 (a test run) answers 1 at once and changes
// nothing; names are compared without regard to case (IsActionName); a name
// the class does not know is answered 1; "a_back_start" (every entry) looks
// the objects up by name (a missing one stays null and every use skips it),
// sets CustomRender on the class's anchor entry, puts every piece, timer
// and counter back to its start and reads the story flags (StoryFlag). The
// completion action runs once, through RunSceneAction, and input stops.
// "a_skip" (the panel's skip button) is answered in one of three ways, each
// class saying which: solve (at once or by an animation) and run the
// completion action; only stop taking input and leave the rest to the
// scripts; or ignore it and offer a skip action of the class's own.
//
// The anchor: a class that draws things of its own sets CustomRender on one
// entry at scene start (SetObjectCustomRender(name, 1)); its RenderObject
// draws its extras before or after the base for that entry (IsEntryNamed)
// and only the base for every other entry, so the object list's order
// decides what the extras cover.
#include <string>

struct SBackObject;
class CBaseBack;
class CBaseEpisod;
class CBaseLevel;
class CBaseRegion;
namespace qvxgame {
class CMouseCursor;
class CTriangleObject3D;
}  // namespace qvxgame
namespace qvxmath {
class Vec3;
}

// ---- the shared forwarding bodies ----------------------------------------------------
int LevelLoadForwarder(CBaseLevel& level, int flags);
int LevelUnLoadForwarder(CBaseLevel& level, int flags);
int RegionUnLoadForwarder(CBaseRegion& region, int flags);
// Only the base's drawing of the entry.
void RenderObjectForwarder(CBaseBack& scene, SBackObject& entry);
// The base's drawing, except that an entry named "Model_Name" is never drawn.
void RenderObjectSkipModelName(CBaseBack& scene, SBackObject& entry);
void TutorialCloseForwarder(CBaseBack& scene, const std::wstring& dialog);
int LevelInitForwarder(CBaseLevel& level, CBaseEpisod* episode, CBaseBack* parent);
int RegionInitForwarder(CBaseRegion& region, CBaseEpisod* episode, CBaseBack* parent);
void LevelUpdateForwarder(CBaseLevel& level, float dt, qvxgame::CMouseCursor* cursor);
void RegionUpdateForwarder(CBaseRegion& region, float dt, qvxgame::CMouseCursor* cursor);
void LevelObjectsUpdateForwarder(CBaseLevel& level, float dt);

// ---- helpers of the pattern -----------------------------------------------------------
// The body of every UpdateFixedStep: the class's own accumulator (a
// function-level static, never reset) gains dt and loses 0.01 while it is at
// least 0.01. Nothing is done per step.
void AdvanceFixedStep(float& accumulator, float dt);
// Case-blind comparison of an action name with one the class knows.
bool IsActionName(const std::wstring& name, const wchar_t* known);
// Whether the entry's model is the named one (case-blind): the anchor test.
bool IsEntryNamed(const SBackObject& entry, const wchar_t* name);
// A story flag: the state of the simple task (tag, name) of the current
// profile's progress (1 open or set, 2 visible, 3 done), 0 when there is none.
int StoryFlag(const wchar_t* tag, const wchar_t* name);
// Runs a named action of the scene as a script would: mode 0, no filter,
// flags -1. The answer of the action.
int RunSceneAction(CBaseBack& scene, const std::wstring& name);
// A numbered object name: the format with one number ("O_Verevka1_%.2d", 3
// gives "O_Verevka1_03").
std::wstring SeriesName(const wchar_t* format, int number);
// Plays a scene sound once by name (PlaySound(name, 0.0, 1)); nothing
// without a sound system.
void PlaySceneSound(const std::wstring& name);
// The cursor "cur_click" over a usable piece.
void ShowClickCursor(qvxgame::CMouseCursor* cursor);
// Whether the click mesh covers the point seen from above (false for none).
bool IsHit(const qvxgame::CTriangleObject3D* mesh, const qvxmath::Vec3& point);
// Input of the frame through the engine's input system (false without one):
// button 0 left, 1 right.
bool MouseReleased(int button);
bool MousePressed(int button);
bool MouseHeld(int button);
bool MouseUp(int button);
