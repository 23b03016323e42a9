#pragma once
// What every puzzle asks of the frame: whether the cursor's scene point lies
// on a click mesh, the left mouse button's state, and a sound played once by
// name. Without an engine core, an input system or a sound system each
// answers the quiet value.
#include <string>

namespace qvxgame {
class CMouseCursor;
class CTriangleObject3D;
}  // namespace qvxgame

namespace puzzle {

// The cursor's scene point is on the click mesh (false for either missing).
bool CursorOn(const qvxgame::CTriangleObject3D* area, const qvxgame::CMouseCursor* cursor);
// The left button against the input query bits (1 went down, 2 held, 4 went
// up); query 0 asks whether it is up.
bool LeftButton(int query);
void PlaySound(const std::wstring& name);

}  // namespace puzzle
