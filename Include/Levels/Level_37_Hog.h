#pragma once
// A hidden-object scene with a match: once lit, a candle flame rides on the
// match wherever the player carries it, drawn in the draw order of the
// entry "A_PuhLetaet_01".
#include <string>

#include "Levels/BaseLevel.h"

namespace qvxgame {
class CBaseGeometryObject;
class CStaticObject3D;
}  // namespace qvxgame

class CLevel_37_Hog : public CBaseLevel {
 public:
  CLevel_37_Hog() = default;

  int OnAction(const std::wstring& name, int mode) override;
  void OnUpdate(float dt, qvxgame::CMouseCursor* cursor) override;
  void RenderObject(SBackObject& entry) override;
  virtual void UpdateFixedStep(float dt, int arg);

  qvxgame::CStaticObject3D* Match = nullptr;
  qvxgame::CBaseGeometryObject* Flame = nullptr;
  // The flame is carried by the match.
  bool Following = false;
};
