#pragma once
// The tutorial messages of the teaching scenes: where each message points
// and on which side of its target its box stands, and the gates that, while
// a message is up, let through only the actions of the one object it talks
// about. Each scene keeps its own tables of these records; the rules that
// read them are shared.
#include <span>
#include <string>

#include "qvxmath/Vec3.h"

class CBaseBack;
class CHintMenu;

// Where one message points.
struct STutorialPlace {
  const wchar_t* name;
  float x, y, z;
  // z moves down with the interface's height (targets near the panel line).
  bool belowPanelLine;
  int side, vertical;
  // When set, the target is this item's place on the game panel instead.
  const wchar_t* panelItem = nullptr;
};

// One gated message: while it is up only actions of (kind, tag, object,
// clickArea) pass; "closer" closes it, then "next" opens (when set) and
// "after" runs (when set).
struct STutorialGate {
  const wchar_t* opener;  // the action that opens it here; null when the scene opens it elsewhere
  const wchar_t* message;
  const wchar_t* kind;
  const wchar_t* tag;
  const wchar_t* object;
  const wchar_t* clickArea;
  const wchar_t* closer;
  const wchar_t* next = nullptr;
  const wchar_t* after = nullptr;
};

// How far the panel's line sits below a 768-unit interface (taller ones, up
// to 960 units, move it down).
float PanelLineShift();

// The target point of a place (the panel shift and the panel item applied).
qvxmath::Vec3 TutorialTarget(const STutorialPlace& place);

// Shows the named message on the box when the table holds it (nothing for
// another name or without a box); the box then points at its target.
void ShowTutorialMessage(CHintMenu* box, std::span<const STutorialPlace> places, const std::wstring& name);

// The message is up: it was the last one opened and the scene's front mode
// is the tutorial mode. "exactName" compares the names case-sensitively.
bool IsTutorialShown(const CBaseBack& scene, const wchar_t* name, bool exactName);

// One gate step for the action "name": its opener opens the message; then,
// while the message is up, an action of another object answers 0 and the
// closer closes it (then next, then after) and answers 1. -1 while the
// message is not up: the caller goes on with its next rule.
int ApplyTutorialGate(CBaseBack& scene, const STutorialGate& gate, const std::wstring& name, bool exactName);
