#pragma once
// Shared pieces of the GUI tests: a core with the fixture texts, scripted
// input frames and a record of the commands fired.
#include <string>
#include <vector>

#include "Support/TestSupport.h"
#include "qvxgame/GUIBaseObject.h"
#include "qvxgame/GameCore.h"
#include "qvxgame/ScriptFunctions.h"
#include "qvxgame/TextManager.h"

namespace guitest {

struct SFired {
  std::wstring command;
  qvxgame::CGUIBaseObject* object;
  int index;
};
inline std::vector<SFired>& Fired() {
  static std::vector<SFired> fired;
  return fired;
}

template <const wchar_t* Name>
void Record(qvxgame::CGUIBaseObject* object, int index) {
  Fired().push_back({Name, object, index});
}

// One frame of input with the pointer at (x, z) of the layout.
inline qvxgame::SGUIInput At(float x, float z) {
  qvxgame::SGUIInput in;
  in.hasPoint = true;
  in.point = qvxmath::Vec3(x, 0.0f, z);
  return in;
}
inline qvxgame::SGUIInput Press(float x, float z) {
  auto in = At(x, z);
  in.pressed = in.held = true;
  return in;
}
inline qvxgame::SGUIInput Hold(float x, float z) {
  auto in = At(x, z);
  in.held = true;
  return in;
}
inline qvxgame::SGUIInput Release(float x, float z) {
  auto in = At(x, z);
  in.released = true;
  return in;
}
inline qvxgame::SGUIInput Typed(const std::wstring& text) {
  qvxgame::SGUIInput in;
  in.typed = text;
  return in;
}

}  // namespace guitest
