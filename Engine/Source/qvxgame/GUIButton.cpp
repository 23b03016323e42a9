/*
 * Constructs the button by handing its kind, Button, to CGUIBaseObject.
 */
#include "qvxgame/GUIButton.h"

namespace qvxgame {

CGUIButton::CGUIButton(CGameCore* core, CGUIBaseObject* parent) : CGUIBaseObject(core, parent, EGUIKind::Button) {}

}  // namespace qvxgame
