#pragma once
// An invisible area (a rectangle or a click mesh) that answers the mouse.
#include "qvxgame/GUIBaseObject.h"

#pragma GCC visibility push(default)

namespace qvxgame {

class CGUIClickArea : public CGUIBaseObject {
 public:
  explicit CGUIClickArea(CGameCore* core, CGUIBaseObject* parent = nullptr);
};

}  // namespace qvxgame

#pragma GCC visibility pop
