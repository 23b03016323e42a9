#pragma once
// A push button: its looks follow hover, press and the enable flag; a click
// fires its command. It may carry a caption (Text / TextKey).
#include "qvxgame/GUIBaseObject.h"

#pragma GCC visibility push(default)

namespace qvxgame {

class CGUIButton : public CGUIBaseObject {
 public:
  explicit CGUIButton(CGameCore* core, CGUIBaseObject* parent = nullptr);
};

}  // namespace qvxgame

#pragma GCC visibility pop
