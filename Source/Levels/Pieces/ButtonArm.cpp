/*
 * Passes the current MouseUp(0) result to the overload that does the work.
 */
#include "Levels/Pieces/ButtonArm.h"

#include "Levels/SceneScript.h"

bool CButtonArm::Update() { return Update(MouseUp(0)); }
