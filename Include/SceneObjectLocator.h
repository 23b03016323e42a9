#pragma once
// Finds where a scene object shows in the window, for the event journal's
// "move-object" and "click-object" lines: the centre of the click mesh of
// that name, or of the model of that name when there is no such click mesh,
// in the scene in front (an open close-up first, then the level), or the
// centre of the control of that name in a mini game's frame. Tests address
// objects by name this way instead of by pixels.
#include <string>

class CBaseBack;
class CBaseMiniGame;

// The window pixel over the named object of "scene"; false when the scene
// shows no object of that name (hidden, or its click mesh switched off).
bool LocateObjectInScene(CBaseBack& scene, const std::wstring& name, int& x, int& y);
// The window pixel over the named control (a button) of an open mini
// game's frame; false when the frame is closed or shows no such control.
bool LocateControlInFrame(CBaseMiniGame& frame, const std::wstring& name, int& x, int& y);
// The same for the scene in front of the running story; false when none.
bool LocateSceneObject(const std::string& name, int& x, int& y);
// Hands LocateSceneObject to the window's event source.
void InstallSceneObjectLocator();
