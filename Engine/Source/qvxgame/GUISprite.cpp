/*
 * Constructs a sprite control by handing its kind to the base.
 */
#include "qvxgame/GUISprite.h"

namespace qvxgame {

CGUISprite::CGUISprite(CGameCore* core, CGUIBaseObject* parent) : CGUIBaseObject(core, parent, EGUIKind::Sprite) {}

}  // namespace qvxgame
