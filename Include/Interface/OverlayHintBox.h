#pragma once
// The tutorial box the journal and the map show their messages in and
// answer to while they are open: the level's hint box. A box bound here
// takes its place (tests bind their own); without either the overlays run
// as if no message were open.
#include <string>

#include "qvxmath/Vec3.h"

namespace qvxgame {
class CMouseCursor;
}

class IOverlayHintBox {
 public:
  virtual ~IOverlayHintBox() = default;
  // One frame of the box; bit 0x80 of the result once it closed itself.
  virtual long Update(float dt, qvxgame::CMouseCursor* cursor) = 0;
  virtual bool IsOpen() = 0;
  // The do-not-show-again box is ticked.
  virtual bool GetCheck() = 0;
  // Closes the box and drops every waiting message.
  virtual void CloseAll() = 0;
  virtual void Render() = 0;
  // Shows a message by name next to a point of the screen.
  virtual void ShowMessage(const std::wstring& name, const qvxmath::Vec3& at, int arrow, int side, int vertical,
                           float fadeSpeed) = 0;
};

inline IOverlayHintBox* mOverlayHintBox = nullptr;

// The box bound above, else the level's hint box, else null.
IOverlayHintBox* OverlayHintBox();
