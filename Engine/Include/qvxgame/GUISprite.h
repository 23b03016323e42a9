#pragma once
// A picture (a model or a texture) that takes no input.
#include "qvxgame/GUIBaseObject.h"

namespace qvxgame {

class CGUISprite : public CGUIBaseObject {
 public:
  explicit CGUISprite(CGameCore* core, CGUIBaseObject* parent = nullptr);
  bool IsInteractive() const override { return false; }
};

}  // namespace qvxgame
