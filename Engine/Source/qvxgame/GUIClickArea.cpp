/*
 * Constructs the click area by handing its kind to CGUIBaseObject.
 */
#include "qvxgame/GUIClickArea.h"

namespace qvxgame {

CGUIClickArea::CGUIClickArea(CGameCore* core, CGUIBaseObject* parent)
    : CGUIBaseObject(core, parent, EGUIKind::ClickArea) {}

}  // namespace qvxgame
