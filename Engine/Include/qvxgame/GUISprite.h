#pragma once
// A picture (a model or a texture) that takes no input.
#include "qvxgame/GUIBaseObject.h"

#pragma GCC visibility push(default)

namespace qvxgame {

class CGUISprite : public CGUIBaseObject {
 public:
  explicit CGUISprite(CGameCore* core, CGUIBaseObject* parent = nullptr);
  bool IsInteractive() const override { return false; }
};

}  // namespace qvxgame

#pragma GCC visibility pop
